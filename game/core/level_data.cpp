/*
 * Describes the fields of a level's wave records to a visitor, from the level down to chunks and
 * single enemies. Nested lists are handed over whole and their elements describe themselves in
 * turn. The one exception is the list of booleans, which is walked by hand.
 */
#include "game/core/level_data.h"

namespace game {

void Enemies::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "soldierType", soldierType);
  engine::Visit(v, "EnemySoldierType", EnemySoldierType);
  engine::Visit(v, "StartState", StartState);
  engine::Visit(v, "HitState", HitState);
  engine::Visit(v, "AfterHitState", AfterHitState);
  engine::Visit(v, "WeaponType", WeaponType);
  engine::Visit(v, "isFriendlyAI", isFriendlyAI);
  engine::Visit(v, "RpgAttackDelay", RpgAttackDelay);
  engine::Visit(v, "Health", Health);
  engine::Visit(v, "Countable", Countable);
  engine::Visit(v, "ActionCam", ActionCam);
  engine::Visit(v, "EnemyID", EnemyID);
  engine::Visit(v, "aiSensorRange", aiSensorRange);
  engine::Visit(v, "killPower", killPower);
  engine::Visit(v, "isTankPatrolling", isTankPatrolling);
}

void LevelChunk::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "DroneClampCameraRadius", DroneClampCameraRadius);
  engine::Visit(v, "TotalPriorityKill", TotalPriorityKill);
  // The list holds references to enemy assets, not the records themselves.
  engine::Visit(v, "enemies", enemies);
  engine::Visit(v, "LevelWallObjectives", LevelWallObjectives);
}

// BeginList is told the current length and returns the length the list is to have. If it holds 2
// entries and 3 is returned, the resize adds a third that starts as false before the loop visits
// it.
void ObjectiveEnemies::VisitFields(engine::FieldVisitor& v) {
  // std::vector<bool> hands out proxies, not bool&, so its elements go through a local.
  _specificEnemieses.resize(v.BeginList("_specificEnemieses", _specificEnemieses.size()));
  for (size_t i = 0; i < _specificEnemieses.size(); ++i) {
    bool value = _specificEnemieses[i];
    engine::Visit(v, {}, value);
    // Copies back what the visitor may have changed in the local; without this line a loaded value
    // would be lost.
    _specificEnemieses[i] = value;
  }
  // Closes the list first, so that index is visited as a field of the objective and not as another
  // element.
  v.EndList();
  engine::Visit(v, "index", index);
}

void LevelData::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "levelID", levelID);
  engine::Visit(v, "levelNumber", levelNumber);
  engine::Visit(v, "levelName", levelName);
  engine::Visit(v, "levelDescription", levelDescription);
  engine::Visit(v, "RankAfterLevelComplete", RankAfterLevelComplete);
  engine::Visit(v, "CanUseMachineGun", CanUseMachineGun);
  engine::Visit(v, "CanUseGriffinMissile", CanUseGriffinMissile);
  engine::Visit(v, "CanUseHomingMissile", CanUseHomingMissile);
  engine::Visit(v, "controlType", controlType);
  engine::Visit(v, "chunk", chunk);
  engine::Visit(v, "levelUiObjectives", levelUiObjectives);
  // Values loaded here last until the level controller wakes, because its DataRecovery call
  // empties this list.
  engine::Visit(v, "_ObjectiveEnemieses", _ObjectiveEnemieses);
  engine::Visit(v, "levelReward", levelReward);
}

}  // namespace game
