#pragma once
// Samples the input devices once a frame (LoopPhase::Input hook), so presses, releases, touch
// phases and deltas hold for exactly one frame. One per world; game code reads it through
// `Input` and `Screen` (input.h).
#include <string_view>
#include <vector>

#include "engine/input/device_state.h"
#include "engine/input/input_feed.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // screen point [px], origin bottom left
  Vec2 deltaPosition{0.0f};  // movement since the last frame [px]
  TouchPhase phase = TouchPhase::Began;
};

class InputSystem {
public:
  // Hooks itself into `world`, which must outlive it. It reads its own feed until SetBackend.
  explicit InputSystem(World& world);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The system of World::Current(), or nullptr.
  static InputSystem* Current();

  // The backend read each frame (not owned; nullptr goes back to the feed).
  void SetBackend(InputBackend* backend);
  InputFeed& Feed() { return feed; }

  // Reads the backend and works out this frame's changes: what the hook does.
  void Sample();

  // --- this frame's input
  bool MouseButton(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  Vec2 MousePosition() const { return now.mousePosition; }
  Vec2 MouseDelta() const { return mouseDelta; }  // [px]
  const std::vector<Touch>& Touches() const { return touches; }
  Vec2 ScreenSize() const { return now.screenSize; }
  bool MobilePlatform() const { return now.mobilePlatform; }

private:
  void SampleTouches();

  World* world_;
  InputFeed feed;
  InputBackend* backend;
  DeviceState now;
  DeviceState before;
  Vec2 mouseDelta{0.0f};
  std::vector<Touch> touches;
};

}  // namespace engine
