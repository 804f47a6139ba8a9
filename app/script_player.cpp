/*
 * Plays a script's timed steps into the running game. BeginFrame applies the steps that have come
 * due and then moves the drags under way. Pointer, finger, key and screen steps go out through
 * ScriptInput, while the others act directly on the event system, world objects, clock or
 * reachability. Steps that name an object look it up when they run, and a missing one is logged
 * with its script line and does not stop the script. pointerAt, the last pointer position sent,
 * links the pointer steps to the steering of object drags.
 */
#include "app/script_player.h"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/base/log.h"
#include "engine/core/component_call.h"
#include "engine/core/due_time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace app {
namespace {

void Fault(const ScriptStep& step, const std::string& what) {
  engine::Log::Error("script line " + std::to_string(step.line) + ": " + what);
}

// Tells which steps reach the game through ScriptInput; Apply reports the rest to directSteps. A
// new input action has to be listed here, or it would be reported there as well.
bool GoesThroughInput(ScriptAction action) {
  switch (action) {
    case ScriptAction::PointerDown:
    case ScriptAction::PointerMove:
    case ScriptAction::PointerUp:
    case ScriptAction::Tap:
    case ScriptAction::TapObject:
    case ScriptAction::Drag:
    case ScriptAction::DragObject:
    case ScriptAction::TouchDown:
    case ScriptAction::TouchMove:
    case ScriptAction::TouchUp:
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp:
    case ScriptAction::Screen: return true;
    default: return false;
  }
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> scriptSteps, engine::World& w, engine::ManualWallClock& c,
                           ScriptInput& i, engine::EventSystem& e)
    : steps(std::move(scriptSteps)), world(w), clock(c), input(&i), events(e) {
  drags.reserve(4);
}

// Steps must be in order of time, as the loop stops at the first one not yet due. Several due in
// one frame run in script order, all against the same `now`. Drags move afterwards, so one started
// in this frame gets its first move at once.
void ScriptPlayer::BeginFrame() {
  const double now = world.time.time;
  while (next < steps.size() && engine::IsDueAt(now, steps[next].t)) Apply(steps[next++]);
  MoveDrags(now);
}

// Only moves the pointer: a drag neither presses nor releases it, so the script needs its own
// pointer down and up steps around it.
void ScriptPlayer::MoveDrags(double now) {
  for (Drag& drag : drags) {
    if (drag.step->action == ScriptAction::DragObject) {
      if (const std::optional<engine::Vec2> point = Steer(*drag.step)) {
        MovePointer(*point);
      } else {
        // Makes the elapsed time equal to the drag's length, so the erase below removes it in this
        // frame and the fault is not logged again each frame.
        drag.start = now - drag.step->seconds;  // ends it
      }
      continue;
    }
    // A drag of 2 s begun at 10 s stands at 0.25 at 10.5 s: from x = 100 to x = 300 the pointer is
    // at 150. A drag of no length goes straight to its end, which also avoids dividing by zero.
    const double fraction = drag.step->seconds > 0.0 ? (now - drag.start) / drag.step->seconds : 1.0;
    // The clamp lands a frame that comes after the end exactly on `to` instead of beyond it.
    MovePointer(glm::mix(drag.step->from, drag.step->to, static_cast<float>(std::clamp(fraction, 0.0, 1.0))));
  }
  // Erasing comes after the moves, so a drag that ends in this frame has still sent its last
  // position.
  std::erase_if(drags, [now](const Drag& d) { return engine::IsDueAt(now - d.start, d.step->seconds); });
}

std::optional<engine::Vec2> ScriptPlayer::Steer(const ScriptStep& step) {
  const std::optional<engine::Vec2> shown = ScreenPointOf(step);
  if (!shown) return std::nullopt;
  return SteerFrom(pointerAt, *shown, step.to);
}

// Moves the pointer on from where it is, by a share of the gap between the object's shown point
// and `to`. A move longer than kMaxSteerStep is shortened to that length with its direction kept.
engine::Vec2 ScriptPlayer::SteerFrom(engine::Vec2 pointer, engine::Vec2 shown, engine::Vec2 to) {
  engine::Vec2 move = (to - shown) * kSteerShare;
  if (const float length = glm::length(move); length > kMaxSteerStep) move *= kMaxSteerStep / length;
  return pointer + move;
}

// Logs which of the three conditions failed, so callers only need to skip the step or end the
// drag.
std::optional<engine::Vec2> ScriptPlayer::ScreenPointOf(const ScriptStep& step) {
  const engine::GameObject* object = world.Find(step.path);
  if (object == nullptr) {
    Fault(step, "no active object \"" + step.path + "\"");
    return std::nullopt;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    Fault(step, "no main camera to see \"" + step.path + "\" through");
    return std::nullopt;
  }
  const engine::Vec3 shown = camera->WorldToScreenPoint(object->transform().Position());
  // A point behind the camera has no usable screen position, so it is refused here and not
  // mirrored as ShownAt does.
  if (shown.z <= 0.0f) {
    Fault(step, "\"" + step.path + "\" is behind the main camera");
    return std::nullopt;
  }
  return engine::Vec2{shown.x, shown.y};
}

void ScriptPlayer::MovePointer(engine::Vec2 point) {
  // Remembered because SteerFrom adds each move of an object drag to this position.
  pointerAt = point;
  input->PointerMove(point);
}

// Down and up go out in the same frame, at the same point.
void ScriptPlayer::Tap(engine::Vec2 point) {
  pointerAt = point;
  input->PointerDown(point);
  input->PointerUp(point);
}

void ScriptPlayer::Apply(const ScriptStep& step) {
  auto target = [&]() -> engine::GameObject* {
    engine::GameObject* object = world.Find(step.path);
    if (object == nullptr) Fault(step, "no active object \"" + step.path + "\"");
    return object;
  };
  // The argument of a call or message; false (with the fault logged) when the collider it names
  // is not there, and the step is skipped.
  engine::MessageArg argument;
  auto resolveArgument = [&]() {
    // Only an argument naming a collider needs the world; any other kind is ready as the script
    // gave it.
    const auto* named = std::get_if<ColliderArg>(&step.arg);
    if (named == nullptr) {
      argument = step.MessageArgument();
      return true;
    }
    const engine::GameObject* holder = world.Find(named->path);
    engine::Collider* collider = holder != nullptr ? holder->GetComponent<engine::Collider>() : nullptr;
    if (collider == nullptr) {
      Fault(step, holder == nullptr ? "no active object \"" + named->path + "\" for the collider argument"
                                    : "\"" + named->path + "\" has no collider for the argument");
      return false;
    }
    argument = step.MessageArgument(collider);
    return true;
  };
  // Reported before the step acts, so the callback also hears of a step that then fails on a
  // missing object.
  if (directSteps && !GoesThroughInput(step.action)) directSteps(step);
  switch (step.action) {
    case ScriptAction::Click:
    case ScriptAction::Press:
    case ScriptAction::Release: {
      engine::GameObject* object = target();
      if (object == nullptr) break;
      engine::Selectable* control = object->GetComponent<engine::Selectable>();
      if (control == nullptr) {
        Fault(step, "\"" + step.path + "\" has no button or other control");
        break;
      }
      // A control that is not interactable ignores it, as it ignores the pointer.
      if (step.action == ScriptAction::Click) {
        events.Click(*control);
      } else if (step.action == ScriptAction::Press) {
        events.Press(*control);
      } else {
        events.Release(*control);
      }
      break;
    }
    case ScriptAction::PointerDown:
      pointerAt = step.to;
      input->PointerDown(step.to);
      break;
    case ScriptAction::PointerMove: MovePointer(step.to); break;
    case ScriptAction::PointerUp:
      pointerAt = step.to;
      input->PointerUp(step.to);
      break;
    case ScriptAction::Tap: Tap(step.to); break;
    case ScriptAction::TapObject:
      if (const std::optional<engine::Vec2> shown = ScreenPointOf(step)) Tap(*shown);
      break;
    case ScriptAction::Drag:
    // Keeps the address of the step, so `steps` must not be resized or reordered while a drag is
    // under way.
    case ScriptAction::DragObject: drags.push_back({&step, world.time.time}); break;
    case ScriptAction::Call:
      // The target is looked up first; when it is missing, the argument is not resolved and only
      // one fault is logged.
      if (engine::GameObject* object = target(); object != nullptr && resolveArgument()) {
        // An empty string means the call was made; otherwise it holds the reason for the log.
        std::string fault = engine::CallComponentMethod(*object, step.path, step.component, step.name, argument);
        if (!fault.empty()) Fault(step, fault);
      }
      break;
    case ScriptAction::Message:
      if (engine::GameObject* object = target(); object != nullptr && resolveArgument()) {
        object->SendMessage(step.name, argument);
      }
      break;
    case ScriptAction::Reachability: platform::Reachability::Set(step.reachability); break;
    // Moves the wall clock alone; the steps' own due times follow the world's game time.
    case ScriptAction::AdvanceClock: clock.Advance(step.seconds); break;
    case ScriptAction::TimeScale: world.time.timeScale = step.value; break;
    // Finger steps leave pointerAt as it is, so they do not disturb an object drag made with the
    // pointer.
    case ScriptAction::TouchDown: input->Touch(FingerChange::Down, step.finger, step.to); break;
    case ScriptAction::TouchMove: input->Touch(FingerChange::Move, step.finger, step.to); break;
    case ScriptAction::TouchUp: input->Touch(FingerChange::Up, step.finger, step.to); break;
    case ScriptAction::KeyDown: input->Key(step.key, true); break;
    case ScriptAction::KeyUp: input->Key(step.key, false); break;
    case ScriptAction::Screen: input->Screen(step.size); break;
  }
}

}  // namespace app
