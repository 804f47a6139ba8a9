#pragma once
// A backend set by hand: scripts and tests press, move and lift one pointer (the mouse, and on a
// touch screen finger 0 as well). A press that is lifted before the input system read it is
// still seen: down for one frame, up the next.
#include "engine/input/device_state.h"

namespace engine {

class InputFeed : public InputBackend {
public:
  // The pointer also drives finger 0, and the platform reads as mobile.
  void SetTouchScreen(bool touchScreen);
  void SetScreenSize(Vec2 size) { state.screenSize = size; }

  void PointerDown(Vec2 point);
  void PointerMove(Vec2 point);
  void PointerUp(Vec2 point);
  bool PointerHeld() const { return state.mouseButtons[0]; }
  Vec2 PointerPosition() const { return state.mousePosition; }

  // The whole state, for tests that set several fingers or buttons.
  DeviceState& State() { return state; }

  void Read(DeviceState& out) override;

private:
  void SyncFinger();

  DeviceState state;
  bool unread = false;        // the pointer went down after the last Read
  bool releaseAfter = false;  // lifted before that press was read
};

}  // namespace engine
