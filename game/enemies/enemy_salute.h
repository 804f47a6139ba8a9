#pragma once
// The soldier's state Salute: one salute, then back to Idle a frame later.
#include "engine/routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;

class EnemySalute {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // Halts, salutes and starts BackToPreviousBehaviour on the soldier (once per call).
  void Salute();
  // Waits one frame, then leaves the salute for Idle.
  engine::Routine BackToPreviousBehaviour();

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
  engine::NavMeshAgent* _navAgent = nullptr;
};

}  // namespace game
