#pragma once
// Where the enemies of one wave are created (scene side): EnemyInfos[i] places the chunk's
// enemy record i. Held by the level controller, one per chunk.
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace game {

struct EnemyInfo {
  engine::Ref<engine::GameObject> enemyPosition;  // position, rotation and parent of the enemy
  engine::Ref<engine::GameObject> wayPoints;      // its children, in order, are the route; may be empty

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "enemyPosition", enemyPosition);
    engine::Visit(v, "wayPoints", wayPoints);
  }
};

struct ChunkEnemyPosition {
  std::vector<EnemyInfo> EnemyInfos;

  void VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "EnemyInfos", EnemyInfos); }
};

}  // namespace game
