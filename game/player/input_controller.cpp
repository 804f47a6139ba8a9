/*
 * Turns presses on the on-screen controls into weapon flags and static events. Awake registers the
 * instance and picks the control mapping; Start then switches the thermal view on and requests the
 * one-tap missile. A shoot press sets canfire on the gun that matches the current weapon and
 * leaves the firing to that gun. The counter i is shared: Awake reads it as a mapping index before
 * the first FlirEffectClicked starts counting with it.
 */
#include "game/player/input_controller.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/button.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/player/airs_strike_weapons_controller.h"
#include "game/player/drone_camera_controller.h"
#include "game/player/flir_effect_controller.h"
#include "game/player/minigun.h"
#include "game/player/rpg.h"

namespace game {

namespace {

void ShowThermalVolume(bool on) {
  FlirEffectController* flir = FlirEffectController::instance();
  if (flir == nullptr) return;
  if (engine::GameObject* volume = flir->GlobalVolume.Get()) volume->SetActive(on);
}

}  // namespace

void InputController::Awake() {
  _instance.Claim(this);
  // Captures nothing and looks the controller up at each call, so the drone camera gets null
  // rather than a stale pointer when no controller exists.
  DroneCameraController::compassFromMapping = []() -> engine::RawImage* {
    const InputController* input = InputController::instance();
    return input != nullptr ? input->CurrentcontrolModeMappings.AirStrike_NumbersCompass.Get() : nullptr;
  };
  inGameController = InGameController::instance();
  if (i >= 0 && i < static_cast<int>(controlModeMappings.size())) {
    CurrentcontrolModeMappings = controlModeMappings[static_cast<size_t>(i)];
  } else {
    engine::Log::Error("InputController on '" + gameObject().name +
                       "' has no control mode mapping; the weapons find no display elements");
  }
}

void InputController::Start() {
  FlirEffectClicked();
  AirStrikeGunChanged(static_cast<int>(Weapons::OneTapMissile), false);
}

void InputController::FlirEffectClicked() {
  // From 0, a press moves i to 1 and turns the view on; the next moves it to 2, which wraps to 0
  // and turns the view off.
  const int old = i;
  i = old + 1;
  if (old == 0) flirEffectenabled();
  if (i == 2) {
    i = 0;
    flirEffectDisabled();
  }
}

void InputController::flirEffectenabled() {
  isFlirEffect = true;
  FlirEffect.Raise();
  ShowThermalVolume(true);
}

void InputController::flirEffectDisabled() {
  isFlirEffect = false;
  FlirEffectDisable.Raise();
  ShowThermalVolume(false);
}

void InputController::OnAirstrikeShootButtonDown() {
  if (IsHalted(GameController::gameStatus())) return;
  const AirsStrikeWeaponsController* weapons = AirsStrikeWeaponsController::Instance();
  const InGameController* hud = inGameController.Get();
  if (weapons == nullptr || hud == nullptr) return;
  const engine::Button* button = hud->AirStrikeShootButton.Get();
  if (button == nullptr || !button->IsInteractable()) return;
  switch (weapons->currentWeapon) {
    case Weapons::MachineGun:
      if (minigun* gun = hud->AirStrikeMiniGunScript.Get()) gun->canfire = true;
      break;
    case Weapons::OneTapMissile:
    case Weapons::HomingMissile:
      if (RPG* launcher = hud->AirStrikeMissileGunScript.Get()) launcher->canfire = true;
      break;
  }
}

void InputController::OnAirstrikeShootButtonUp() {
  const InGameController* hud = inGameController.Get();
  if (hud == nullptr) return;
  // No status check here, unlike the press: a button released while the game is halted still stops
  // the gun.
  if (minigun* gun = hud->AirStrikeMiniGunScript.Get()) gun->canfire = false;
}

void InputController::AirStrikeGunChangedBtn(int ChangeIndex) { AirStrikeGunChanged(ChangeIndex, false); }

void InputController::AirStrikeGunChanged(int ChangeIndex, bool IsAtStart) {
  // The index is only announced. currentWeapon is not touched here, so the shoot button keeps
  // arming the old weapon unless a listener changes it.
  GunsChangePressed.Raise(ChangeIndex, IsAtStart);
}

const engine::MethodTable* InputController::GetMethods() const {
  // Built once, on the first call, and shared by all instances. Content listeners reach the
  // methods by these strings, so renaming one needs the content changed too.
  static const engine::MethodTable table = engine::MethodTable::Of<InputController>({
      {"FlirEffectClicked", &InputController::FlirEffectClicked},
      {"flirEffectenabled", &InputController::flirEffectenabled},
      {"flirEffectDisabled", &InputController::flirEffectDisabled},
      {"OnAirstrikeShootButtonDown", &InputController::OnAirstrikeShootButtonDown},
      {"OnAirstrikeShootButtonUp", &InputController::OnAirstrikeShootButtonUp},
      {"AirStrikeGunChangedBtn", &InputController::AirStrikeGunChangedBtn},
      {"fireClicked", &InputController::fireClicked},
      {"reloadClicked", &InputController::reloadClicked},
      {"zoomClicked", &InputController::zoomClicked},
  });
  return &table;
}

void InputController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "i", i);
  engine::Visit(v, "isFlirEffect", isFlirEffect);
  engine::Visit(v, "controlModeMappings", controlModeMappings);
}

}  // namespace game
