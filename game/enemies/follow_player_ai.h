#pragma once
// The soldier's state FollowPlayer: keeping within 8 m of the player, and looking for opponents
// only when that close.
#include "engine/core/ref.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class DroneEnemyAIManager;
class EnemyAI;

class FollowPlayerAI : public SoldierLinks {
public:
  // Back-references to the soldier, its parts and the scene's registry (none in Sniper mode),
  // set at the soldier's creation.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim, DroneEnemyAIManager* registry);

  // One physics step of following; nothing without the soldier's player.
  void FollowPlayer();
  // The sensor query; without a find the soldier stands.
  void GetNearest();

  engine::Ref<DroneEnemyAIManager> droneEnemyAiManagerInstance;
  float blendSpeed = 0.0f;  // last value written to "Blend"
};

}  // namespace game
