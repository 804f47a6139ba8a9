#pragma once
// The game's view of the input of this frame, read from the current world's input system.
// Without one there is no input: nothing held, no touches, the axes at 0.
#include <string_view>

#include "engine/input/input_system.h"

namespace engine {

// The named axes and buttons the game reads.
//  "Mouse X", "Mouse Y": the pointer's motion this frame, kMouseAxisPerPixel per pixel;
//  "Fire1": the primary mouse button (axis 1 while held, else 0).
inline constexpr float kMouseAxisPerPixel = 0.1f;

class Input {
public:
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static int touchCount();
  // Touch `index` of this frame, 0 .. touchCount() - 1; out of range logs an error and gives a
  // touch that Ended.
  static Touch GetTouch(int index);
  // An unknown name logs an error and reads as 0 or not held.
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool isMobilePlatform();
};

// The screen the game is shown on, in pixels (1920 x 1080 without an input system).
class Screen {
public:
  static int width();
  static int height();
};

}  // namespace engine
