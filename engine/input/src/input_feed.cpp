/*
 * Keeps one hand-set device state and copies it out at each Read, holding back a release until its
 * press has been read.
 */
#include "engine/input/input_feed.h"

namespace engine {

void InputFeed::SetTouchScreen(bool touchScreen) {
  state.mobilePlatform = touchScreen;
  SyncFinger();
}

void InputFeed::PointerDown(Vec2 point) {
  state.mousePosition = point;
  state.mouseButtons[0] = true;
  unread = true;
  releaseAfter = false;
  SyncFinger();
}

void InputFeed::PointerMove(Vec2 point) {
  state.mousePosition = point;
  SyncFinger();
}

void InputFeed::PointerUp(Vec2 point) {
  state.mousePosition = point;
  if (unread) {
    releaseAfter = true;
  } else {
    state.mouseButtons[0] = false;
  }
  SyncFinger();
}

void InputFeed::Read(DeviceState& out) {
  // Copied before the held-back release is applied, so this reading shows the press and the next
  // one the lift.
  out = state;
  unread = false;
  if (releaseAfter) {
    releaseAfter = false;
    state.mouseButtons[0] = false;
    SyncFinger();
  }
}

void InputFeed::SyncFinger() {
  // Only finger 0 is rebuilt; fingers with other ids, set through State(), stay.
  std::erase_if(state.fingers, [](const FingerState& f) { return f.fingerId == 0; });
  if (state.mobilePlatform && state.mouseButtons[0]) {
    state.fingers.push_back({0, state.mousePosition, false});
  }
}

}  // namespace engine
