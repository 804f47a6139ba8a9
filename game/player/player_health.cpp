/*
 * Takes damage messages and ends the level when health runs out. Start fills the slider and the
 * text from health; each accepted Damage then lowers health, updates the display and slider, logs
 * the value, and calls displayGameOver on the hit that brings health to zero or below.
 */
#include "game/player/player_health.h"

#include <cstdio>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/slider.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/script_localization.h"

namespace game {
namespace {

bool DropsHits(GameStatus status) {
  return status == GameStatus::PAUSED || status == GameStatus::GAMEWIN || status == GameStatus::GAMEOVER ||
         status == GameStatus::CINEMATICS;
}

}  // namespace

void PlayerHealth::Start() {
  inGameController = InGameController::instance();
  gameController = GameController::instance();
  if (engine::Slider* slider = healthSlider.Get()) {
    // Both come from health, so the bar starts full whatever Maxhealth holds.
    slider->SetMaxValue(health);
    slider->SetValue(health);
  }
  if (const InGameController* hud = inGameController.Get()) {
    if (engine::Text* text = hud->PlayerHealthText.Get()) {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%g", static_cast<double>(health));
      text->text = shown;
    }
  }
}

void PlayerHealth::Damage(float damage) {
  if (DropsHits(GameController::gameStatus())) return;
  // Health before the hit decides which hit ends the level: from 100, two hits of 60 give 40 and
  // then -20, which ends it; a third gives -80 but finds health already below 0 and returns.
  const bool wasAlive = health > 0.0f;
  health -= damage;
  // The cast drops the fraction, so 0.5 reaches the display as 0 while the player is still alive.
  if (InGameController* hud = inGameController.Get()) hud->DronePlayerHealthValue(static_cast<int>(health));
  if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(health);
  char line[128];  // scenarios follow the player's health through this line
  std::snprintf(line, sizeof line, "player_health %s: %g", gameObject().name.c_str(), static_cast<double>(health));
  engine::Log::Info(line);
  if (!wasAlive || health > 0.0f) return;
  // The level ends here; GameController ignores a second end of the same level anyway.
  if (GameController* controller = gameController ? gameController.Get() : GameController::instance()) {
    controller->displayGameOver();
  }
}

const engine::MethodTable* PlayerHealth::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<PlayerHealth>({
      {ScriptLocalization::Damage, &PlayerHealth::Damage},
  });
  return &table;
}

void PlayerHealth::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "health", health);
  engine::Visit(v, "Maxhealth", Maxhealth);
  engine::Visit(v, "healthSlider", healthSlider);
}

}  // namespace game
