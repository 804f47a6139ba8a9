#pragma once
// The soldier's state Sit: the sit-down pose, its body lifted half a metre on the agent.
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemySitBehaviour : public SoldierLinks {
public:
  void Sit();
};

}  // namespace game
