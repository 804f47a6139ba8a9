#pragma once
// The pointer (mouse or one finger) of a run, as scripts or the window move it. It lives in the
// app until the engine grows an input module that reads it each frame.
#include "engine/base/math.h"

namespace app {

struct PointerState {
  engine::Vec2 position{0.0f};  // screen point [px], origin bottom left
  bool isDown = false;
  long downFrame = -1;  // frame count when it last went down; -1 never
  long upFrame = -1;    // frame count when it last went up; -1 never

  void Down(engine::Vec2 point, long frame) {
    position = point;
    isDown = true;
    downFrame = frame;
  }
  void Move(engine::Vec2 point) { position = point; }
  void Up(engine::Vec2 point, long frame) {
    position = point;
    isDown = false;
    upFrame = frame;
  }
};

}  // namespace app
