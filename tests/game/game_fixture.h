#pragma once
// A world for game tests: the world fixture plus recorded analytics, the game's types registered,
// and the game's process-wide statics back at their start values.
#include <functional>

#include "engine/core/event.h"
#include "game/core/modes.h"
#include "platform/analytics/analytics.h"
#include "tests/support/world_fixture.h"

namespace testing_support {

class GameFixture : public WorldFixture {
protected:
  GameFixture();
  ~GameFixture() override;

  // Selects `mode`'s level `level` and loads the gameplay scene, then runs two frames: the
  // level manager starts and adds the control-type scene, then SceneReferences starts.
  void Play(game::Modes mode, int level = 0);
  // The level's player, as SceneReferences chose it.
  engine::GameObject* Player();

  platform::RecordingAnalytics analytics;
};

// Counts the raises of an event while it lives.
template <class... Args>
class EventCounter {
public:
  explicit EventCounter(engine::Event<Args...>& e) : event(e) {
    id = event.Subscribe(std::function<void(Args...)>([this](Args...) { ++count; }));
  }
  ~EventCounter() { event.Unsubscribe(id); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int count = 0;

private:
  engine::Event<Args...>& event;
  engine::SubscriptionId id;
};

}  // namespace testing_support
