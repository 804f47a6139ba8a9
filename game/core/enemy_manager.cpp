/*
 * Maps a wave record to the template its unit comes from and tells whether an object is a unit at
 * all. The lookup returns a pointer to the manager's own field plus that field's name, so a caller
 * can tell an unset template from a record that names no kind. The pointer is valid only while
 * this manager lives.
 */
#include "game/core/enemy_manager.h"

#include "engine/core/game_object.h"
#include "game/core/level_data.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/nav_mesh_vehicle_movement.h"

namespace game {

UnitTemplate EnemyManager::TemplateFor(const Enemies& record) const {
  switch (record.soldierType) {
    case EnemyType::Soldier:
      if (record.EnemySoldierType == EnemySoldierType::Soldier) return {&soldierEnemy, "soldierEnemy"};
      if (record.EnemySoldierType == EnemySoldierType::RpgSoldier) return {&soldierRpg, "soldierRpg"};
      // A soldier record with any other EnemySoldierType gets a null field and never falls through
      // to the vehicles.
      return {};
    case EnemyType::Truck: return {&truckEnemy, "truckEnemy"};
    case EnemyType::Tank: return {&tankEnemy, "tankEnemy"};
    case EnemyType::SUV: return {&suvEnemy, "suvEnemy"};
  }
  // Reached only by a soldierType outside the cases above.
  return {};
}

bool EnemyManager::IsUnit(const engine::GameObject& source) {
  return source.GetComponent<EnemyAI>() != nullptr || source.GetComponent<NavMeshVehicleMovement>() != nullptr;
}

void EnemyManager::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "soldierEnemy", soldierEnemy);
  engine::Visit(v, "soldierRpg", soldierRpg);
  engine::Visit(v, "tankEnemy", tankEnemy);
  engine::Visit(v, "truckEnemy", truckEnemy);
  engine::Visit(v, "suvEnemy", suvEnemy);
  engine::Visit(v, "soldierFriend", soldierFriend);
  engine::Visit(v, "drone", drone);
  engine::Visit(v, "sniperFriend", sniperFriend);
  engine::Visit(v, "tankFriend", tankFriend);
  engine::Visit(v, "droneFriend", droneFriend);
  engine::Visit(v, "enemyCount", enemyCount);
  engine::Visit(v, "enemies", enemies);
}

}  // namespace game
