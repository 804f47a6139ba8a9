#include "game/enemies/shoot_behavior.h"

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_damage_script.h"

namespace game {

void ShootBehavior::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  _currentAmmo = engine::Random::Global().Range(ammoInMag - 5, ammoInMag + 5);
}

bool ShootBehavior::TargetIsDead() const {
  const auto* hitBox = _stateManager->target->GetComponent<EnemyDamageScript>();
  const EnemyAI* owner = hitBox != nullptr ? hitBox->EnemyAi.Get() : nullptr;
  return owner != nullptr && owner->healthBehavior.currentHealth <= 0.0f;
}

void ShootBehavior::Fire() {
  EnemyAI& soldier = *_stateManager;
  if (isReloading || _animator->GetCurrentAnimatorStateInfo(0).IsName(soldier.ReloadAnimationName)) return;
  const bool backToPatrol = soldier.customState == CustomStartState::Patrolling;
  if (!soldier.target) {
    soldier.aiBehavior(backToPatrol ? AiBehavior::Patrolling : AiBehavior::Idle);
    return;
  }
  _navAgent->baseOffset = 0.0f;
  _navAgent->isStopped(true);
  if (_currentAmmo <= 0) {
    soldier.StartCoroutine(Reload());
    return;
  }
  if (_animator->GetBool(soldier.Scared)) _animator->SetBool(soldier.Scared, false);
  if (TargetIsDead()) {
    soldier.target.Reset();
    if (soldier.customState == CustomStartState::ChaseEnemy) {
      soldier.aiBehavior(AiBehavior::ChaseEnemy);
    } else if (soldier.customState == CustomStartState::FollowPlayer) {
      soldier.aiBehavior(AiBehavior::FollowPlayer);
    } else if (backToPatrol) {
      soldier.aiBehavior(AiBehavior::Patrolling);
    }
    // Anyone else is still in Shoot without a target: the next step makes it Idle.
    return;
  }
  soldier.TurnTowardTarget();
  _animator->SetTrigger(soldier.AimAnim);
  // Firing (rifle shots unless cowering, rockets) comes with the weapon code; until then the
  // soldier only aims.
}

engine::Routine ShootBehavior::Reload() {
  isReloading = true;
  _navAgent->isStopped(true);
  _animator->SetTrigger(_stateManager->Reload);
  co_await engine::Wait(0.5);
  while (_animator->GetCurrentAnimatorStateInfo(0).IsName(_stateManager->ReloadAnimationName)) {
    _navAgent->isStopped(true);
    co_await engine::Wait(0.1);
  }
  isReloading = false;
  _currentAmmo = maxAmmo;
}

void ShootBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "FireCountdown", FireCountdown);
  engine::Visit(v, "firePoint", firePoint);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "maxAmmo", maxAmmo);
  engine::Visit(v, "ammoInMag", ammoInMag);
  engine::Visit(v, "_currentAmmo", _currentAmmo);
  engine::Visit(v, "isReloading", isReloading);
  engine::Visit(v, "attckDelay", attckDelay);
}

}  // namespace game
