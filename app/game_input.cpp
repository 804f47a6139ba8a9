#include "app/game_input.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_call.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/core/game_controller.h"
#include "game/player/input_controller.h"
#include "game/player/weapons.h"

namespace app {
namespace {

// Calls `method` of the component the way a button's listener does: through its method table,
// so a component that refused itself takes nothing.
void CallOn(engine::Behaviour* component, std::string_view type, std::string_view method,
            const engine::MessageArg& arg = {}) {
  if (component == nullptr) return;
  engine::GameObject& object = component->gameObject();
  std::string fault = engine::CallComponentMethod(object, object.name, type, method, arg);
  if (!fault.empty()) engine::Log::Error("key: " + fault);
}

// The active button of the current world with a listener in `listeners` that calls `method` of
// the InputController (with `argument` when given); nullptr when the level shows none.
engine::Button* BoundButton(std::vector<engine::UiListener> engine::Button::*listeners, std::string_view method,
                            std::optional<int> argument = std::nullopt) {
  if (!engine::World::HasCurrent()) return nullptr;
  std::vector<engine::Button*> buttons;
  engine::World::Current().FindObjectsOfType(buttons);
  for (engine::Button* button : buttons) {
    for (const engine::UiListener& l : button->*listeners) {
      const bool bound = l.component == "InputController" && l.method == method &&
                         (!argument || (l.argument == engine::ListenerArgument::Int && l.intArgument == *argument));
      if (bound) return button;
    }
  }
  return nullptr;
}

engine::PointerEvent NoPoint(const engine::EventSystem& events) { return {std::nullopt, events.ScreenSize()}; }

}  // namespace

// The weapon's button is clicked as a tap clicks it (not when it is not interactable); a level
// without one has the weapon picked as the button would.
void GameInput::SelectWeapon(game::Weapons weapon) {
  const int index = static_cast<int>(weapon);
  if (engine::Button* button = BoundButton(&engine::Button::onClick, "AirStrikeGunChangedBtn", index)) {
    events.Click(*button);
  } else {
    CallOn(game::InputController::instance(), "InputController", "AirStrikeGunChangedBtn", index);
  }
}

void GameInput::SwitchThermalView() {
  if (engine::Button* button = BoundButton(&engine::Button::onClick, "FlirEffectClicked")) {
    events.Click(*button);
  } else {
    CallOn(game::InputController::instance(), "InputController", "FlirEffectClicked");
  }
}

// The shoot button goes down and up as under a finger, without being the event system's pressed
// control: the pointer's own press and release (a drag of the view while Space is held) leave it
// alone.
void GameInput::Shoot(bool down) {
  if (!down) {
    if (engine::Button* held = shootHeld.Get()) {
      held->OnPointerUp(NoPoint(events));
    } else if (shootHeldByCall) {
      CallOn(game::InputController::instance(), "InputController", "OnAirstrikeShootButtonUp");
    }
    shootHeld = nullptr;
    shootHeldByCall = false;
    return;
  }
  if (engine::Button* button = BoundButton(&engine::Button::onPointerDown, "OnAirstrikeShootButtonDown")) {
    if (!button->IsInteractable()) return;
    shootHeld = button;
    button->OnPointerDown(NoPoint(events));
  } else {
    shootHeldByCall = true;
    CallOn(game::InputController::instance(), "InputController", "OnAirstrikeShootButtonDown");
  }
}

void GameInput::PointerDown(engine::Vec2 point) {
  feed.PointerDown(point);
  events.PointerDown(point);
}

void GameInput::PointerMove(engine::Vec2 point) {
  feed.PointerMove(point);
  events.PointerMove(point);
}

void GameInput::PointerUp(engine::Vec2 point) {
  feed.PointerUp(point);
  events.PointerUp(point);
}

void GameInput::Touch(FingerChange change, int finger, engine::Vec2 point) {
  std::vector<engine::FingerState>& fingers = feed.State().fingers;
  auto on = std::find_if(fingers.begin(), fingers.end(), [finger](const auto& f) { return f.fingerId == finger; });
  switch (change) {
    case FingerChange::Down:
      if (on == fingers.end()) fingers.push_back({finger, point, false});
      break;
    case FingerChange::Move:
      if (on != fingers.end()) on->position = point;
      break;
    case FingerChange::Up:
      if (on != fingers.end()) fingers.erase(on);
      break;
  }
}

void GameInput::Screen(engine::Vec2 size) {
  screenSize = size;
  feed.SetScreenSize(size);
  events.SetScreenSize(size);
}

void GameInput::Key(GameKey key, bool down) {
  if (key == GameKey::Shoot) {
    Shoot(down);
    return;
  }
  if (!down) return;  // the other controls act on the press
  switch (key) {
    case GameKey::Weapon1: SelectWeapon(game::Weapons::MachineGun); break;
    case GameKey::Weapon2: SelectWeapon(game::Weapons::OneTapMissile); break;
    case GameKey::Weapon3: SelectWeapon(game::Weapons::HomingMissile); break;
    case GameKey::Thermal: SwitchThermalView(); break;
    case GameKey::Pause: {
      const game::GameStatus status = game::GameController::gameStatus();
      if (status == game::GameStatus::PAUSED) {
        CallOn(game::GameController::instance(), "GameController", "GameResumed");
      } else if (status == game::GameStatus::INGAME) {
        CallOn(game::GameController::instance(), "GameController", "GamePaused");
      }
      break;
    }
    case GameKey::Shoot: break;
  }
}

}  // namespace app
