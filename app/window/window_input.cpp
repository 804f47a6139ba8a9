/*
 * Translates SDL events into pointer, touch and key calls on the player's input. Handle passes
 * buttons, keys and fingers on at once but only remembers mouse motion and the stick's tilt, which
 * BeforeFrame turns into pointer moves once per game frame. Mouse and stick drive the same
 * pointer, so DragWithStick looks at mouseHeld before it acts. Positions go through the window's
 * ToScreen, except the stick's, which are computed in screen pixels from the start.
 */
#include "app/window/window_input.h"

#include <algorithm>
#include <cmath>

#include <glm/vector_relational.hpp>

#include "app/window/window_keys.h"
#include "app/window/window_script_input.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/weapons.h"

namespace app {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerPulled = 0.5f;
// The stick at full tilt drags the view across the screen's width in two seconds of frames.
constexpr float kStickWidthsPerFrame = 1.0f / 120.0f;

// The lowest value, -32768, would come out just under -1, hence the clamp.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

GameKey WeaponKey(int weapon) {
  return weapon == static_cast<int>(game::Weapons::MachineGun)      ? GameKey::Weapon1
         : weapon == static_cast<int>(game::Weapons::OneTapMissile) ? GameKey::Weapon2
                                                                    : GameKey::Weapon3;
}

}  // namespace

WindowInput::~WindowInput() {
  // This has to run before SDL_Quit, while the controller's handle is still valid.
  if (controller != nullptr) SDL_GameControllerClose(controller);
}

WindowCommand WindowInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      motion = window.ToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      FlushMotion();  // the pointer moves there first, as it did
      const glm::vec2 at = window.ToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      mouseHeld = event.type == SDL_MOUSEBUTTONDOWN;
      if (mouseHeld) {
        player.PointerDown(at);
      } else {
        player.PointerUp(at);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: Finger(event.tfinger); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat in SDL; dropping the repeats gives the player one press per key down.
      if (event.key.repeat != 0) break;
      const bool down = event.type == SDL_KEYDOWN;
      if (down && event.key.keysym.sym == SDLK_F11) return WindowCommand::ToggleFullscreen;
      if (down && event.key.keysym.sym == SDLK_F3) return WindowCommand::ToggleOverlay;
      if (std::optional<GameKey> key = GameKeyOf(event.key.keysym.sym)) player.Key(*key, down);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // The first controller to appear is kept and later ones are ignored. Here `which` is a
      // device index to open, while on removal it is an instance id, so the two cannot be compared
      // directly.
      if (controller == nullptr) controller = SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller != nullptr &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == event.cdevice.which) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
        // No more axis events will come from this controller, so the tilt and the trigger are
        // reset by hand; otherwise the drag and the shooting would go on.
        stick = glm::vec2(0.0f);
        Trigger(false);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick.x = AxisValue(event.caxis.value); break;
        // SDL counts the stick's y downwards, the screen's y goes up.
        case SDL_CONTROLLER_AXIS_LEFTY: stick.y = -AxisValue(event.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Trigger(AxisValue(event.caxis.value) > kTriggerPulled); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN: Button(static_cast<SDL_GameControllerButton>(event.cbutton.button)); break;
    default: break;
  }
  return WindowCommand::None;
}

void WindowInput::BeforeFrame() {
  // Waiting mouse motion is delivered before the stick adds its own pointer calls.
  FlushMotion();
  DragWithStick();
}

void WindowInput::FlushMotion() {
  if (!motion) return;
  player.PointerMove(*motion);
  motion.reset();
}

void WindowInput::Finger(const SDL_TouchFingerEvent& event) {
  const FingerChange change = event.type == SDL_FINGERDOWN     ? FingerChange::Down
                              : event.type == SDL_FINGERMOTION ? FingerChange::Move
                                                               : FingerChange::Up;
  // SDL gives finger positions as fractions of the window, so they are scaled to points before
  // ToScreen: 0.5 across 1280 points is 640.
  const glm::vec2 at = window.ToScreen(glm::vec2(event.x, event.y) * glm::vec2(window.Size()));
  if (event.touchId == kScriptTouchId) {
    // A script's finger id is the touch number itself and bypasses both the pointer finger and the
    // slots.
    if (event.fingerId >= 1 && event.fingerId <= kMaxFinger) player.Touch(change, static_cast<int>(event.fingerId), at);
    return;
  }
  // The first finger down is the pointer, through the mouse events SDL makes of it.
  if (change == FingerChange::Down && !pointerFinger) {
    pointerFinger = event.fingerId;
    return;
  }
  // The mouse events already carry this finger, so passing it on here would count it twice.
  if (pointerFinger == event.fingerId) {
    if (change == FingerChange::Up) pointerFinger.reset();
    return;
  }
  // A finger keeps its slot until it lifts. With touches 1 and 2 down, lifting 1 frees the first
  // slot, and the next finger becomes touch 1 while the other stays 2.
  auto slot = std::find(fingers.begin(), fingers.end(), std::optional<SDL_FingerID>(event.fingerId));
  if (change == FingerChange::Down && slot == fingers.end()) {
    slot = std::find(fingers.begin(), fingers.end(), std::nullopt);
    if (slot == fingers.end()) return;  // more fingers than the game counts
    *slot = event.fingerId;
  }
  if (slot == fingers.end()) return;
  player.Touch(change, static_cast<int>(slot - fingers.begin()) + 1, at);
  if (change == FingerChange::Up) slot->reset();
}

void WindowInput::Trigger(bool pulled) {
  // The axis reports many values during one pull; only a crossing of the threshold reaches the
  // player as a key change.
  if (pulled == triggerPulled) return;
  triggerPulled = pulled;
  player.Key(GameKey::Shoot, pulled);
}

void WindowInput::Button(SDL_GameControllerButton button) {
  if (button == SDL_CONTROLLER_BUTTON_START) {
    // Press and release go out together, because Handle takes no button-up events.
    player.Key(GameKey::Pause, true);
    player.Key(GameKey::Pause, false);
    return;
  }
  const int step = button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER  ? 1
                   : button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? -1
                                                                  : 0;
  const game::AirsStrikeWeaponsController* weapons = game::AirsStrikeWeaponsController::Instance();
  if (step == 0 || weapons == nullptr) return;
  // Weapons 1 to 3, round and round.
  const int weapon = (static_cast<int>(weapons->currentWeapon) - 1 + step + 3) % 3 + 1;
  player.Key(WeaponKey(weapon), true);
  player.Key(WeaponKey(weapon), false);
}

void WindowInput::DragWithStick() {
  // The dead zone is round: a tilt of 0.15 on both axes has length 0.21 and counts.
  const bool tilted = std::hypot(stick.x, stick.y) > kStickDeadZone;
  if (!tilted || mouseHeld) {
    if (stickPointer) player.PointerUp(*stickPointer);
    stickPointer.reset();
    return;
  }
  const glm::vec2 screen(window.DrawableSize());
  if (!stickPointer) {
    stickPointer = screen * 0.5f;
    player.PointerDown(*stickPointer);
  }
  // The pointer drags the world along with it, so it moves against the stick; at the screen's
  // edge it lifts and starts again from the centre.
  const glm::vec2 next = *stickPointer - stick * screen.x * kStickWidthsPerFrame;
  if (glm::any(glm::lessThan(next, glm::vec2(0.0f))) || glm::any(glm::greaterThan(next, screen))) {
    // The lift happens at the last point inside the screen; the next frame presses again at the
    // centre if the stick is still tilted.
    player.PointerUp(*stickPointer);
    stickPointer.reset();
    return;
  }
  stickPointer = next;
  player.PointerMove(next);
}

}  // namespace app
