/*
 * Fills in and shows the fail screen from the stored coin balance, without paying anything. The
 * screen appears through a direct display() call from GameController, not through the gameEnded
 * subscription.
 */
#include "game/core/game_over_controller.h"

#include <string>

#include "game/core/data_controller.h"
#include "game/core/game_controller.h"

namespace game {

void GameOverController::OnEnable() { GameController::gameEnded.Subscribe(this, &GameOverController::endedClicked); }

// The event is static and outlives this object, so the subscription has to end with each disable.
void GameOverController::OnDisable() { GameController::gameEnded.Unsubscribe(this, &GameOverController::endedClicked); }

void GameOverController::display() {
  if (auto* t = levelRewardTxt.Get()) t->text = "0";
  if (auto* t = totalGoldTxt.Get()) {
    DataController* data = DataController::instance();
    // Without a data controller the balance reads 0.
    t->text = std::to_string(data != nullptr ? data->coins() : 0);
  }
  if (auto* c = containerGO.Get()) c->enabled(true);
}

void GameOverController::hide() {
  if (auto* c = containerGO.Get()) c->enabled(false);
}

void GameOverController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "levelRewardTxt", levelRewardTxt);
  engine::Visit(v, "totalGoldTxt", totalGoldTxt);
  engine::Visit(v, "containerGO", containerGO);
}

}  // namespace game
