#include "game/core/custom_game_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/core/application_controller.h"
#include "game/core/modes.h"
#include "game/core/scene_references.h"

namespace game {

void CustomGameController::Start() { StartCoroutine(TakePlayer()); }

engine::Routine CustomGameController::TakePlayer() {
  co_await engine::Wait(kStartDelay);
  if (SceneReferences* references = SceneReferences::instance()) playerObject = references->playerMain;
  if (ApplicationController::SelectedGameMode() == static_cast<int>(Modes::Artillery)) {
    enableFireBtn = false;
    if (engine::GameObject* button = fireButton.Get()) button->SetActive(false);
  }
}

void CustomGameController::ChangeController() {
  enableArtilleryController = enableTankController;
  enableTankController = !enableTankController;
}

void CustomGameController::EnableShootBtn() {
  enableFireBtn = !enableFireBtn;
  if (engine::GameObject* button = fireButton.Get()) button->SetActive(enableFireBtn);
}

const engine::MethodTable* CustomGameController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<CustomGameController>({
      {"ChangeController", &CustomGameController::ChangeController},
      {"EnableShootBtn", &CustomGameController::EnableShootBtn},
  });
  return &table;
}

void CustomGameController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "playerObject", playerObject);
  engine::Visit(v, "enableTankController", enableTankController);
  engine::Visit(v, "enableArtilleryController", enableArtilleryController);
  engine::Visit(v, "fireButton", fireButton);
  engine::Visit(v, "enableFireBtn", enableFireBtn);
}

}  // namespace game
