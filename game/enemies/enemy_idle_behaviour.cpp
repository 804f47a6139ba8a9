#include "game/enemies/enemy_idle_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void EnemyIdleBehaviour::Idle() {
  _navAgent->baseOffset = 0.0f;
  _navAgent->isStopped(true);
  _animator->SetBool(_stateManager->Scared, false);
  _animator->SetTrigger(_stateManager->Locomotion);
  // A time step ten frames long: the walk settles into standing within a few steps.
  _animator->SetFloat(_stateManager->Blend, 0.0f, 3.0f, engine::Time::deltaTime() * 10.0f);
  _animator->applyRootMotion = false;
}

}  // namespace game
