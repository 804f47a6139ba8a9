/*
 * Answers the game's static input and screen queries by asking InputSystem::Current() afresh on
 * each call, so nothing is cached here and a change of current system shows at the next query.
 * Without a system the queries fall back to false, zero or the default screen size. Named queries
 * first pass through Lookup, then come down to the mouse delta or mouse button 0.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/base/log.h"

namespace engine {
namespace {

enum class Named { MouseX, MouseY, Fire1, Unknown };

// The match is exact and case-sensitive: "fire1" logs an error and gives Unknown.
Named Lookup(std::string_view name) {
  if (name == "Mouse X") return Named::MouseX;
  if (name == "Mouse Y") return Named::MouseY;
  if (name == "Fire1") return Named::Fire1;
  Log::Error("Input: no axis or button named \"" + std::string(name) + "\"");
  return Named::Unknown;
}

// Buttons are the named inputs that can be held; the mouse axes are not.
bool IsButton(Named named, std::string_view name) {
  if (named == Named::Fire1) return true;
  // Unknown gets no second message, since Lookup has already logged it.
  if (named != Named::Unknown) Log::Error("Input: \"" + std::string(name) + "\" is an axis, not a button");
  return false;
}

}  // namespace

bool Input::GetMouseButton(int button) {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr && s->MouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr && s->MouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr && s->MouseButtonUp(button);
}

Vec2 Input::mousePosition() {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr ? s->MousePosition() : Vec2(0.0f);
}

int Input::touchCount() {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  // Without a system touchCount() is 0, so every index is turned away here and Current() below is
  // not null.
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input: no touch " + std::to_string(index) + "; there are " + std::to_string(touchCount()));
    return Touch{.phase = TouchPhase::Ended};
  }
  return InputSystem::Current()->Touches()[static_cast<size_t>(index)];
}

float Input::GetAxis(std::string_view name) {
  // Looked up before the system check, so a wrong name is logged even without a system.
  const Named named = Lookup(name);
  const InputSystem* s = InputSystem::Current();
  if (s == nullptr) return 0.0f;
  switch (named) {
    // 25 px to the right in one frame gives 25 * 0.1 = 2.5, not scaled by frame time.
    case Named::MouseX: return s->MouseDelta().x * kMouseAxisPerPixel;
    case Named::MouseY: return s->MouseDelta().y * kMouseAxisPerPixel;
    case Named::Fire1: return s->MouseButton(0) ? 1.0f : 0.0f;
    case Named::Unknown: break;
  }
  return 0.0f;
}

bool Input::GetButton(std::string_view name) { return IsButton(Lookup(name), name) && GetMouseButton(0); }

bool Input::GetButtonDown(std::string_view name) { return IsButton(Lookup(name), name) && GetMouseButtonDown(0); }

bool Input::GetButtonUp(std::string_view name) { return IsButton(Lookup(name), name) && GetMouseButtonUp(0); }

bool Input::isMobilePlatform() {
  const InputSystem* s = InputSystem::Current();
  return s != nullptr && s->MobilePlatform();
}

int Screen::width() {
  const InputSystem* s = InputSystem::Current();
  // The cast drops any fraction of a pixel.
  return static_cast<int>(s != nullptr ? s->ScreenSize().x : DeviceState{}.screenSize.x);
}

int Screen::height() {
  const InputSystem* s = InputSystem::Current();
  return static_cast<int>(s != nullptr ? s->ScreenSize().y : DeviceState{}.screenSize.y);
}

}  // namespace engine
