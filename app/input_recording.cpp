/*
 * Each input handler turns its arguments into a script step, writes it as a line, then passes the
 * same input on to the wrapped receiver. All steps meet in WriteStep, which sets their time from
 * the shared clocks. Without a successful Open nothing is recorded, yet input still reaches the
 * game; the same holds after a write error.
 */
#include "app/input_recording.h"

#include "engine/base/log.h"
#include "engine/core/time.h"

namespace app {

bool InputRecording::Open(const std::filesystem::path& file, std::string& error) {
  out.open(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "--record: cannot write " + file.string();
    return false;
  }
  path = file;
  return true;
}

void InputRecording::Write(ScriptAction action, engine::Vec2 point, GameKey key) {
  ScriptStep step;
  step.action = action;
  step.to = point;    // pointer steps
  step.size = point;  // screen steps
  step.key = key;
  WriteStep(step);
}

void InputRecording::WriteStep(const ScriptStep& applied) {
  if (!out.is_open()) return;
  ScriptStep step = applied;
  // Replaces whatever time the caller's step carried, so steps from every route share one clock.
  step.t = time.time;
  out << ScriptLine(step) << '\n' << std::flush;
  // The stream keeps its error state, so later writes do nothing; the flag limits the message to
  // one.
  if (!out && !failed) {
    failed = true;
    engine::Log::Error("--record: writing " + path.string() + " failed; the recording stops here");
  }
}

void InputRecording::PointerDown(engine::Vec2 point) {
  Write(ScriptAction::PointerDown, point);
  next.PointerDown(point);
}

void InputRecording::PointerMove(engine::Vec2 point) {
  Write(ScriptAction::PointerMove, point);
  next.PointerMove(point);
}

void InputRecording::PointerUp(engine::Vec2 point) {
  Write(ScriptAction::PointerUp, point);
  next.PointerUp(point);
}

void InputRecording::Touch(FingerChange change, int finger, engine::Vec2 point) {
  ScriptStep step;
  // Any change other than Down or Move is recorded as TouchUp.
  step.action = change == FingerChange::Down   ? ScriptAction::TouchDown
                : change == FingerChange::Move ? ScriptAction::TouchMove
                                               : ScriptAction::TouchUp;
  step.finger = finger;
  step.to = point;
  WriteStep(step);
  next.Touch(change, finger, point);
}

void InputRecording::Key(GameKey key, bool down) {
  Write(down ? ScriptAction::KeyDown : ScriptAction::KeyUp, {}, key);
  next.Key(key, down);
}

void InputRecording::Screen(engine::Vec2 size) {
  Write(ScriptAction::Screen, size);
  next.Screen(size);
}

}  // namespace app
