/*
 * Stops the soldier in its scared pose and, after a short wait, moves it on to the next state.
 * Scared sets the agent and animator, then leaves the rest to the NextState coroutine.
 */
#include "game/enemies/scarred_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void ScarredBehaviour::Scared() {
  _animator->applyRootMotion = false;
  _navAgent->baseOffset = 0.0f;
  _navAgent->isStopped(true);
  _animator->SetBool(_stateManager->Scared, true);
  _stateManager->StartCoroutine(NextState());
}

engine::Routine ScarredBehaviour::NextState() {
  EnemyAI& soldier = *_stateManager;
  // Without a target the routine ends here, and the soldier's state stays unchanged.
  if (!soldier.target) co_return;
  soldier.TurnTowardTarget();
  co_await engine::Wait(0.5);
  switch (soldier.customAfterHitState) {
    case CustomAfterHitState::Shoot:
      soldier.aiBehavior(AiBehavior::Aim);
      soldier.Aim();
      break;
    case CustomAfterHitState::Patrolling:
      // The state must be set before the call, because Patrol returns at once in any state but
      // Patrolling.
      soldier.aiBehavior(AiBehavior::Patrolling);
      soldier.patrolBehaviour.Patrol();
      break;
    case CustomAfterHitState::Sit:
      soldier.aiBehavior(AiBehavior::Sit);
      soldier.sitbehaviour.Sit();
      break;
    default:
      soldier.aiBehavior(AiBehavior::Idle);
      soldier.idleBehaviour.Idle();
      break;
  }
}

}  // namespace game
