#pragma once
// The soldier's state Scared: cowering after a hit, then on by the soldier's customAfterHitState.
#include "engine/routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class ScarredBehaviour {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // Halts and cowers, and starts a NextState routine on the soldier (a new one every call).
  void Scared();
  // With a target: turns a little toward it, waits 0.5 s and enters the after-hit state.
  engine::Routine NextState();

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

}  // namespace game
