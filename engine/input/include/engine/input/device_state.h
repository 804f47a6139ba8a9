#pragma once
// What the input devices hold at one moment, as a backend reports it: the buttons held, the
// pointer position, the fingers on the screen, the screen size. The input system turns two
// readings in a row into presses, releases, touch phases and per-frame deltas.
#include <array>
#include <vector>

#include "engine/base/math.h"

namespace engine {

inline constexpr int kMouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle

struct FingerState {
  int fingerId = 0;
  Vec2 position{0.0f};    // screen point [px], origin bottom left
  bool canceled = false;  // the system took the finger away (a call, a gesture)
};

struct DeviceState {
  Vec2 mousePosition{0.0f};  // screen point [px], origin bottom left
  std::array<bool, kMouseButtonCount> mouseButtons{};
  std::vector<FingerState> fingers;
  Vec2 screenSize{1920.0f, 1080.0f};  // [px]
  bool mobilePlatform = false;        // a phone or tablet: the game reads touches, not the mouse
};

// Where the input system reads the devices once a frame: the window's event pump, the headless
// script player, a test.
class InputBackend {
public:
  virtual ~InputBackend() = default;
  // Writes the devices' state now into `state`.
  virtual void Read(DeviceState& state) = 0;
};

}  // namespace engine
