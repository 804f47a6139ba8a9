/*
 * Halts the soldier and plays one salute, then lets a routine on the soldier wait a frame and hand
 * over to locomotion and Idle.
 */
#include "game/enemies/enemy_salute.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void EnemySalute::Salute() {
  _navAgent->isStopped(true);
  _animator->SetBool(_stateManager->Scared, false);
  _animator->SetTrigger(_stateManager->Salute);
  _animator->applyRootMotion = false;
  _stateManager->StartCoroutine(BackToPreviousBehaviour());
}

engine::Routine EnemySalute::BackToPreviousBehaviour() {
  co_await engine::NextFrame();
  // Cleared first so that the salute cannot stay pending beside Locomotion.
  _animator->ResetTrigger(_stateManager->Salute);
  _animator->SetTrigger(_stateManager->Locomotion);
  _stateManager->aiBehavior(AiBehavior::Idle);
}

}  // namespace game
