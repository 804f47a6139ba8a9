/*
 * Keeps the heads-up display references in one place and shows the drone player's health on them.
 * The health setter stores the number first and then pushes it to the text and the bar, so the
 * getter is right even when neither element is set. The event subscriptions follow the enable and
 * disable calls of the component.
 */
#include "game/core/in_game_controller.h"

#include <string>

#include "game/core/game_controller.h"
#include "game/player/minigun.h"
#include "game/player/rpg.h"

namespace game {

void InGameController::OnEnable() {
  GameController::gamePaused.Subscribe(this, &InGameController::OnPlayEvent);
  GameController::gameResumed.Subscribe(this, &InGameController::OnPlayEvent);
  GameController::gameStarted.Subscribe(this, &InGameController::OnPlayEvent);
  GameController::gameEnded.Subscribe(this, &InGameController::OnPlayEvent);
}

// Mirrors OnEnable entry by entry. A subscription added there needs its counterpart here, or the
// event would keep calling a disabled object.
void InGameController::OnDisable() {
  GameController::gamePaused.Unsubscribe(this, &InGameController::OnPlayEvent);
  GameController::gameResumed.Unsubscribe(this, &InGameController::OnPlayEvent);
  GameController::gameStarted.Unsubscribe(this, &InGameController::OnPlayEvent);
  GameController::gameEnded.Unsubscribe(this, &InGameController::OnPlayEvent);
}

void InGameController::DronePlayerHealthValue(int value) {
  _dronePlayerHealthValue = value;
  // Text and bar are updated independently, so a scene may have one without the other.
  if (auto* t = PlayerHealthText.Get()) t->text = std::to_string(value);
  // The float divisor keeps the fraction: 75 gives 0.75, where an integer 100 would give 0. The
  // value is not clamped here.
  if (auto* bar = AirStrike_HealthBar.Get()) bar->fillAmount = static_cast<float>(value) / 100.0f;
}

void InGameController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "AirStrikeShootButton", AirStrikeShootButton);
  engine::Visit(v, "AirStrikeMiniGunScript", AirStrikeMiniGunScript);
  engine::Visit(v, "AirStrikeMissileGunScript", AirStrikeMissileGunScript);
  engine::Visit(v, "AirStrikeMiniGunText", AirStrikeMiniGunText);
  engine::Visit(v, "AirStrikeGriffinText", AirStrikeGriffinText);
  engine::Visit(v, "AirStrikeHomingMissileText", AirStrikeHomingMissileText);
  engine::Visit(v, "AirStrikeMiniGunIcon", AirStrikeMiniGunIcon);
  engine::Visit(v, "AirStrikeGriffinIcon", AirStrikeGriffinIcon);
  engine::Visit(v, "AirStrikeHomingMissileIcon", AirStrikeHomingMissileIcon);
  engine::Visit(v, "AirStrikeMiniGunSliderFillArea", AirStrikeMiniGunSliderFillArea);
  engine::Visit(v, "AirStrikeGriffinSliderFillArea", AirStrikeGriffinSliderFillArea);
  engine::Visit(v, "AirStrikeHomingMissileSliderFillArea", AirStrikeHomingMissileSliderFillArea);
  engine::Visit(v, "AirStrikeActiveColor", AirStrikeActiveColor);
  engine::Visit(v, "AirStrikeInactiveColor", AirStrikeInactiveColor);
  engine::Visit(v, "PlayerHealthText", PlayerHealthText);
  engine::Visit(v, "AirStrike_HealthBar", AirStrike_HealthBar);
  engine::Visit(v, "LockTargetUI", LockTargetUI);
  engine::Visit(v, "AirStrikeMachineMiddleCrossHair", AirStrikeMachineMiddleCrossHair);
}

}  // namespace game
