/*
 * Turns each script step into the units SDL uses for that device, then queues it: whole window
 * points for the mouse, fractions of the window for fingers, a keycode and scancode for keys.
 * Queued events take effect only once the event queue is read, while a screen step resizes the
 * window at once. The button state is the one thing remembered between calls, so that moves can
 * report a drag.
 */
#include "app/window/window_script_input.h"

#include <cmath>

#include "app/window/window_keys.h"

namespace app {
namespace {

// Rounds to the nearest point, halves away from zero: 10.6 gives 11, where a bare cast would give
// 10.
glm::ivec2 Rounded(glm::vec2 p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

}  // namespace

void WindowScriptInput::PushButton(SDL_EventType type, engine::Vec2 point) {
  const glm::ivec2 at = Rounded(window.ToWindow(point));
  // Kept after the call, as PointerMove reads it for its button mask.
  held = type == SDL_MOUSEBUTTONDOWN;
  SDL_Event event{};
  event.button.type = type;
  event.button.timestamp = SDL_GetTicks();
  event.button.windowID = window.Id();
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = held ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.x;
  event.button.y = at.y;
  SDL_PushEvent(&event);
}

void WindowScriptInput::PointerMove(engine::Vec2 point) {
  const glm::ivec2 at = Rounded(window.ToWindow(point));
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.timestamp = SDL_GetTicks();
  event.motion.windowID = window.Id();
  event.motion.state = held ? SDL_BUTTON_LMASK : 0;
  event.motion.x = at.x;
  event.motion.y = at.y;
  SDL_PushEvent(&event);
}

void WindowScriptInput::Touch(FingerChange change, int finger, engine::Vec2 point) {
  // Left unrounded, since SDL finger positions run from 0 to 1: x = 200 in a window 800 wide gives
  // 0.25.
  const glm::vec2 at = window.ToWindow(point) / glm::vec2(window.Size());
  SDL_Event event{};
  event.tfinger.type = change == FingerChange::Down   ? SDL_FINGERDOWN
                       : change == FingerChange::Move ? SDL_FINGERMOTION
                                                      : SDL_FINGERUP;
  event.tfinger.timestamp = SDL_GetTicks();
  event.tfinger.touchId = kScriptTouchId;
  event.tfinger.fingerId = finger;
  event.tfinger.x = at.x;
  event.tfinger.y = at.y;
  event.tfinger.pressure = change == FingerChange::Up ? 0.0f : 1.0f;
  event.tfinger.windowID = window.Id();
  SDL_PushEvent(&event);
}

void WindowScriptInput::Key(GameKey key, bool down) {
  SDL_Event event{};
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = SDL_GetTicks();
  event.key.windowID = window.Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = KeycodeOf(key);
  // Looked up in the current keyboard layout, so it follows from the keycode set just above.
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  SDL_PushEvent(&event);
}

void WindowScriptInput::Screen(engine::Vec2 size) {
  // Drawable pixels per window point: at a scale of 2, a size of 1600 x 900 asks for 800 x 450
  // points.
  const glm::vec2 scale = glm::vec2(window.DrawableSize()) / glm::vec2(window.Size());
  const glm::ivec2 points = Rounded(size / scale);
  window.Resize(points);
}

}  // namespace app
