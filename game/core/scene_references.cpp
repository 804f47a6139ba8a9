/*
 * Sets up a control-type scene in Start: the level record found by mode and index decides the
 * player, which is moved to the level's start before the level manager places enemies and
 * friendlies. When the level or a player template is not found, the authored playerMain stays in
 * use, so the units are still placed.
 */
#include "game/core/scene_references.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/world.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/level_manager.h"

namespace game {

void SceneReferences::Start() {
  levelManager = LevelManager::instance();
  LevelManager* manager = levelManager.Get();
  // The level table, the start pose and the units all come from the manager, so without one
  // nothing below can run.
  if (manager == nullptr) return;
  const int mode = DataController::lastSelectedGameMode();
  const int levelIndex = ApplicationController::SelectedLevel;
  if (const Levels* level = manager->FindLevel(mode, levelIndex)) {
    playerMain = ChoosePlayer(*level);
  } else {
    engine::Log::Error("SceneReferences: the level table has no level " + std::to_string(levelIndex) + " in mode " +
                       std::to_string(mode) + "; the scene's player is kept");
  }
  // Moves whatever playerMain now holds, so it has to come after the choice above.
  SetPlayerPosition(manager->playerPosition());
  manager->InitializeEnemies();
  manager->InitializeFriendlies();
}

engine::GameObject* SceneReferences::ChoosePlayer(const Levels& level) const {
  switch (level.levelScene) {
    case Scenes::TankController:
    case Scenes::ArtilleryController: {
      const int item = DataController::lastSelectedInventoryItem();
      // The stored item is checked before it indexes the list: with 3 templates, items 0 to 2
      // pass, while -1 and 3 give null and end in the error below.
      const bool known = item >= 0 && item < static_cast<int>(playerPrefabs.size());
      engine::GameObject* source = known ? playerPrefabs[static_cast<size_t>(item)].Get() : nullptr;
      if (source == nullptr) {
        engine::Log::Error("SceneReferences: no player template for inventory item " + std::to_string(item) + " (" +
                           std::to_string(playerPrefabs.size()) + " listed); the scene's player is kept");
        return playerMain.Get();
      }
      return &gameObject().world().Instantiate(*source);
    }
    case Scenes::DroneController:
      if (playerPrefabs.empty() || !playerPrefabs[0]) {
        engine::Log::Error("SceneReferences: no drone player in playerPrefabs[0]; the scene's player is kept");
        return playerMain.Get();
      }
      // Handed back without a copy, since this entry is already an object of the scene; the tank
      // and artillery entries are templates and are instantiated.
      return playerPrefabs[0].Get();
    default:
      // Truck levels take their truck from the level's finish point, which has no template yet.
      return playerMain.Get();
  }
}

void SceneReferences::SetPlayerPosition(engine::Transform* position) {
  engine::GameObject* player = playerMain.Get();
  if (player == nullptr || position == nullptr) return;
  player->transform().SetPositionAndRotation(position->Position(), position->Rotation());
}

void SceneReferences::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "playerPrefabs", playerPrefabs);
  engine::Visit(v, "playerMain", playerMain);
  engine::Visit(v, "levelManager", levelManager);
  engine::Visit(v, "healthBar", healthBar);
}

}  // namespace game
