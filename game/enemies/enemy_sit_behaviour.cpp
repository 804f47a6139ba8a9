/*
 * Stops the agent, raises it by half a unit and triggers the sit pose, with Scared cleared and
 * root motion off.
 */
#include "game/enemies/enemy_sit_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void EnemySitBehaviour::Sit() {
  _navAgent->isStopped(true);
  _navAgent->baseOffset = 0.5f;
  _animator->SetBool(_stateManager->Scared, false);
  _animator->SetTrigger(_stateManager->Sit);
  _animator->applyRootMotion = false;
}

}  // namespace game
