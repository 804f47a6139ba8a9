#include "game/core/enemy_manager.h"

#include "game/enemies/enemy_ai.h"

namespace game {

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
