/*
 * Turns successive device readings into per-frame input. The constructor hooks Sample into the
 * world's input phase; each Sample keeps the last reading in `before`, reads the backend into
 * `now`, then derives the mouse delta and the touch list. Button presses and releases are not
 * stored but worked out from the two readings when asked, so they hold until the next Sample.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"

namespace engine {
namespace {

// Callers test this before indexing, because mouseButtons[] does no range check of its own.
bool ValidButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) return true;
  Log::Error("Input: no mouse button " + std::to_string(button) + "; they are 0, 1 and 2");
  return false;
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(&world), backend(&feed) {
  WorldSystems<InputSystem>::Add(world, *this, "InputSystem");
  touches.reserve(10);
  before.fingers.reserve(10);
  now.fingers.reserve(10);
  world.AddHook(LoopPhase::Input, this, [](void* self, World&) { static_cast<InputSystem*>(self)->Sample(); });
}

InputSystem::~InputSystem() {
  // The hook holds a raw pointer to this object, so it must go before the object does.
  world_->RemoveHooks(this);
  WorldSystems<InputSystem>::Remove(*this);
}

InputSystem* InputSystem::Current() { return WorldSystems<InputSystem>::Current(); }

void InputSystem::SetBackend(InputBackend* newBackend) { backend = newBackend != nullptr ? newBackend : &feed; }

void InputSystem::Sample() {
  // Swapping reuses both finger buffers. Until Read overwrites it, `now` holds the reading before
  // last, so a backend must write every field.
  std::swap(before, now);
  backend->Read(now);
  // A pointer that lands this frame jumped there (a finger, a scripted press): no motion yet.
  const bool landed = now.mouseButtons[0] && !before.mouseButtons[0];
  mouseDelta = landed ? Vec2(0.0f) : now.mousePosition - before.mousePosition;
  SampleTouches();
}

void InputSystem::SampleTouches() {
  // Touches that ended or were canceled last frame are gone; the others follow their finger.
  std::erase_if(touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches) {
    auto finger = std::find_if(now.fingers.begin(), now.fingers.end(),
                               [&touch](const FingerState& f) { return f.fingerId == touch.fingerId; });
    if (finger == now.fingers.end()) {
      touch.deltaPosition = Vec2(0.0f);
      // The touch keeps its last position for this closing frame and is erased at the next Sample.
      touch.phase = TouchPhase::Ended;
      continue;
    }
    // Taken before the position is overwritten: (100, 200) to (110, 200) gives (10, 0).
    touch.deltaPosition = finger->position - touch.position;
    touch.position = finger->position;
    touch.phase = finger->canceled                    ? TouchPhase::Canceled
                  : touch.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved
                                                      : TouchPhase::Stationary;
  }
  for (const FingerState& finger : now.fingers) {
    const bool known = std::any_of(touches.begin(), touches.end(),
                                   [&finger](const Touch& t) { return t.fingerId == finger.fingerId; });
    // A finger still reported after its cancel does not begin again.
    if (!known && !finger.canceled)
      touches.push_back({finger.fingerId, finger.position, Vec2(0.0f), TouchPhase::Began});
  }
}

bool InputSystem::MouseButton(int button) const { return ValidButton(button) && now.mouseButtons[button]; }

bool InputSystem::MouseButtonDown(int button) const {
  // `before` starts with no button held, so one already down at the first Sample counts as a
  // press.
  return ValidButton(button) && now.mouseButtons[button] && !before.mouseButtons[button];
}

bool InputSystem::MouseButtonUp(int button) const {
  return ValidButton(button) && !now.mouseButtons[button] && before.mouseButtons[button];
}

}  // namespace engine
