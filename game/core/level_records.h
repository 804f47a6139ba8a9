#pragma once
// The scene table of the gameplay scene: per mode and level, the control-type scene to add, the
// scene of the level's own ground and waves, the player's start and the enemies and friendlies to
// place. Owned by LevelManager.
#include <string>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/core/modes.h"

namespace game {

struct Levels {
  Scenes levelScene = Scenes::Splash;  // the control-type scene added for this level
  // The scene of this level's own ground, buildings, waves and look, added after levelScene, so
  // levels of one control type differ; empty: the control-type scene is the whole level.
  std::string layoutScene;
  engine::Ref<engine::GameObject> playerPosition;  // scene object: the player's start pose
  bool enemiesInLevel = false;
  // Templates; the count is also the number of kills that wins the level.
  std::vector<engine::Ref<engine::GameObject>> enemiesPrefabs;
  std::vector<engine::Ref<engine::GameObject>> enemyPositions;  // scene objects, one per template
  bool friendliesInLevel = false;
  std::vector<engine::Ref<engine::GameObject>> friendliesPrefabs;    // templates
  std::vector<engine::Ref<engine::GameObject>> friendliesPositions;  // scene objects, one per template

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "levelScene", levelScene);
    engine::Visit(v, "layoutScene", layoutScene);
    engine::Visit(v, "playerPosition", playerPosition);
    engine::Visit(v, "enemiesInLevel", enemiesInLevel);
    engine::Visit(v, "enemiesPrefabs", enemiesPrefabs);
    engine::Visit(v, "enemyPositions", enemyPositions);
    engine::Visit(v, "friendliesInLevel", friendliesInLevel);
    engine::Visit(v, "friendliesPrefabs", friendliesPrefabs);
    engine::Visit(v, "friendliesPositions", friendliesPositions);
  }
};

struct ModesLevels {
  std::string modeName;        // a label for people
  std::vector<Levels> levels;  // index = level index within the mode

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "modeName", modeName);
    engine::Visit(v, "levels", levels);
  }
};

}  // namespace game
