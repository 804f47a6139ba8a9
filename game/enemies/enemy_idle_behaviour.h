#pragma once
// The soldier's state Idle: standing where it is.
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemyIdleBehaviour : public SoldierLinks {
public:
  // Halts the agent on the ground and eases the locomotion blend down to standing.
  void Idle();
};

}  // namespace game
