// Events with components that subscribe in OnEnable and unsubscribe in OnDisable, including the
// same callback subscribed more than once.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;

// A game-wide event, as the game's static events are.
engine::Event<int> scored;

// Subscribes `times` times when enabled and unsubscribes as often when disabled.
struct ScoreListener : engine::Behaviour {
  explicit ScoreListener(int subscriptions = 1) : times(subscriptions) {}
  int times;
  int total = 0;
  void OnEnable() override {
    for (int i = 0; i < times; ++i) scored.Subscribe(this, &ScoreListener::OnScored);
  }
  void OnDisable() override {
    for (int i = 0; i < times; ++i) scored.Unsubscribe(this, &ScoreListener::OnScored);
  }
  void OnScored(int points) { total += points; }
};

using WorldEventsTest = testing_support::WorldFixture;

TEST_F(WorldEventsTest, AListenerHearsWhileEnabledAndActiveOnly) {
  ScoreListener& listener = world.CreateObject("hud").AddComponent<ScoreListener>();
  scored.Raise(10);
  EXPECT_EQ(listener.total, 10);

  listener.enabled(false);
  scored.Raise(1);
  listener.enabled(true);
  listener.enabled(false);
  listener.enabled(true);  // enable cycles do not pile up subscriptions
  scored.Raise(100);
  EXPECT_EQ(listener.total, 110);

  listener.gameObject().SetActive(false);
  scored.Raise(1000);
  EXPECT_EQ(listener.total, 110);
  listener.gameObject().SetActive(true);
  EXPECT_EQ(scored.Count(), 1);
}

TEST_F(WorldEventsTest, ADestroyedListenerLetsGoAtTheEndOfTheFrame) {
  ScoreListener& listener = world.CreateObject("hud").AddComponent<ScoreListener>();
  world.Destroy(listener.gameObject());
  Step();
  EXPECT_EQ(scored.Count(), 0);
  scored.Raise(5);  // nothing left to call
}

TEST_F(WorldEventsTest, ADuplicateSubscriptionIsCalledTwiceAndEachUnsubscribeRemovesOne) {
  ScoreListener& twice = world.CreateObject("double").AddComponent<ScoreListener>(2);
  ScoreListener& once = world.CreateObject("single").AddComponent<ScoreListener>();
  EXPECT_EQ(scored.Count(), 3);
  scored.Raise(1);
  EXPECT_EQ(twice.total, 2);
  EXPECT_EQ(once.total, 1);

  scored.Unsubscribe(&twice, &ScoreListener::OnScored);
  scored.Raise(1);
  EXPECT_EQ(twice.total, 3);

  twice.times = 1;  // one subscription is left for OnDisable to remove
  twice.enabled(false);
  scored.Raise(1);
  EXPECT_EQ(twice.total, 3);
  EXPECT_EQ(once.total, 3);
}

TEST_F(WorldEventsTest, ListenersDisabledOrEnabledDuringARaiseTakeEffectFromTheNextRaise) {
  ScoreListener& first = world.CreateObject("first").AddComponent<ScoreListener>();
  ScoreListener* second = nullptr;
  GameObject& lateObject = world.CreateObject("late");
  lateObject.SetActive(false);
  ScoreListener& late = lateObject.AddComponent<ScoreListener>();
  // Between `first` and `second`: switches `second` off and `late` on.
  const engine::SubscriptionId switcher = scored.Subscribe([&](int) {
    second->enabled(false);
    lateObject.SetActive(true);
  });
  second = &world.CreateObject("second").AddComponent<ScoreListener>();

  scored.Raise(1);
  EXPECT_EQ(first.total, 1);
  EXPECT_EQ(second->total, 0);  // removed before its turn
  EXPECT_EQ(late.total, 0);     // subscribed after the raise began
  scored.Unsubscribe(switcher);
  scored.Raise(1);
  EXPECT_EQ(late.total, 1);
  EXPECT_EQ(first.total, 2);
  EXPECT_EQ(second->total, 0);
}

TEST_F(WorldEventsTest, TearingDownAWorldLetsGoOfItsListeners) {
  {
    engine::World other;
    other.CreateObject("hud").AddComponent<ScoreListener>(2);
    EXPECT_EQ(scored.Count(), 2);
  }
  EXPECT_EQ(scored.Count(), 0);
  EXPECT_EQ(&engine::World::Current(), &world);
}

}  // namespace
}  // namespace core_test
