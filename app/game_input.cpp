#include "app/game_input.h"

#include <algorithm>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_call.h"
#include "engine/core/game_object.h"
#include "engine/input/input_feed.h"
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

void SelectWeapon(game::Weapons weapon) {
  CallOn(game::InputController::instance(), "InputController", "AirStrikeGunChangedBtn", static_cast<int>(weapon));
}

}  // namespace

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
  feed.SetScreenSize(size);
  events.SetScreenSize(size);
}

void GameInput::Key(GameKey key, bool down) {
  game::InputController* controls = game::InputController::instance();
  if (key == GameKey::Shoot) {
    CallOn(controls, "InputController", down ? "OnAirstrikeShootButtonDown" : "OnAirstrikeShootButtonUp");
    return;
  }
  if (!down) return;  // the other controls act on the press
  switch (key) {
    case GameKey::Weapon1: SelectWeapon(game::Weapons::MachineGun); break;
    case GameKey::Weapon2: SelectWeapon(game::Weapons::OneTapMissile); break;
    case GameKey::Weapon3: SelectWeapon(game::Weapons::HomingMissile); break;
    case GameKey::Thermal: CallOn(controls, "InputController", "FlirEffectClicked"); break;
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
