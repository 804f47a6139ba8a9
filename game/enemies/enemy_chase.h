#pragma once
// The soldier's state ChaseEnemy: hunting the first live opponent of the registry, shooting once
// the sensor finds one.
#include "engine/core/ref.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class DroneEnemyAIManager;
class EnemyAI;

class EnemyChase : public SoldierLinks {
public:
  // Back-references to the soldier, its parts and the scene's registry (none in Sniper mode),
  // set at the soldier's creation.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim, DroneEnemyAIManager* registry);

  // One physics step of the chase.
  void FindTarget();
  // The sensor query; without a find, on toward the target, or standing when there is none.
  void GetNearest();
  // Runs at the target's position, or stands when no path leads there.
  void GoToTarget();

  engine::Ref<DroneEnemyAIManager> droneEnemyAiManagerInstance;
  float blendSpeed = 0.0f;  // last value written to "Blend"
};

}  // namespace game
