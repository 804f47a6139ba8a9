#pragma once
// The soldier's state Scared: cowering after a hit, then on by the soldier's customAfterHitState.
#include "engine/core/routine.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class ScarredBehaviour : public SoldierLinks {
public:
  // Halts and cowers, and starts a NextState routine on the soldier (a new one every call).
  void Scared();
  // With a target: turns a little toward it, waits 0.5 s and enters the after-hit state.
  engine::Routine NextState();
};

}  // namespace game
