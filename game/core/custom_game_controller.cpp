/*
 * Runs the control switch and the fire button of a level. Start launches a coroutine that, after a
 * short delay, takes the player and its camera points and sets the fire button up for artillery.
 * From then on button calls arrive by name through the method table, and gun view switches through
 * the static GunCameraSwitched.
 */
#include "game/core/custom_game_controller.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/core/application_controller.h"
#include "game/core/modes.h"
#include "game/core/scene_references.h"

namespace game {

void CustomGameController::Start() { StartCoroutine(TakePlayer()); }

engine::Routine CustomGameController::TakePlayer() {
  co_await engine::Wait(kStartDelay);
  // Without scene references, a playerObject already set on the component is kept.
  if (SceneReferences* references = SceneReferences::instance()) playerObject = references->playerMain;
  if (const engine::GameObject* player = playerObject.Get()) {
    cameraController = player->GetComponentInChildren<platform::tankkit::CameraPointManager>();
    if (cameraController.Get() == nullptr) {
      // Logged as information only: ChangeController still flips its two flags without camera
      // points.
      engine::Log::Info("CustomGameController: the player " + player->name + " has no camera points to switch");
    }
  } else {
    engine::Log::Warning("CustomGameController: the scene names no player; the camera switch does nothing");
  }
  if (ApplicationController::SelectedGameMode() == static_cast<int>(Modes::Artillery)) {
    // Flag and button are set together, because EnableShootBtn flips the flag and shows the button
    // accordingly; a mismatch here would invert every later flip.
    enableFireBtn = false;
    if (engine::GameObject* button = fireButton.Get()) button->SetActive(false);
  }
}

void CustomGameController::ChangeController() {
  // Must come before the flip, as it takes the old value. With both flags false, the first call
  // gives artillery false and tank true, the second artillery true and tank false; after that they
  // stay opposite.
  enableArtilleryController = enableTankController;
  enableTankController = !enableTankController;
  if (platform::tankkit::CameraPointManager* points = cameraController.Get()) points->SwitchToNextPoint();
}

void CustomGameController::EnableShootBtn() {
  enableFireBtn = !enableFireBtn;
  if (engine::GameObject* button = fireButton.Get()) button->SetActive(enableFireBtn);
}

void CustomGameController::GunCameraSwitched() {
  if (ApplicationController::SelectedGameMode() != static_cast<int>(Modes::Artillery)) return;
  // This flips rather than sets, so it relies on one call per view switch: from the hidden start
  // the first call shows the button and the next hides it.
  if (CustomGameController* controller = instance()) controller->EnableShootBtn();
}

const engine::MethodTable* CustomGameController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<CustomGameController>({
      {"ChangeController", &CustomGameController::ChangeController},
      {"EnableShootBtn", &CustomGameController::EnableShootBtn},
  });
  return &table;
}

void CustomGameController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "cameraController", cameraController);
  engine::Visit(v, "playerObject", playerObject);
  engine::Visit(v, "enableTankController", enableTankController);
  engine::Visit(v, "enableArtilleryController", enableArtilleryController);
  engine::Visit(v, "fireButton", fireButton);
  engine::Visit(v, "enableFireBtn", enableFireBtn);
}

}  // namespace game
