/*
 * Makes a soldier stand, face its target and fire, either rifle shots by raycast or rockets. Fire
 * is the step that decides: it handles reloading, a missing or dead target and the scared pose
 * before it lets AssaultFire or RocketFire shoot. A rifle shot takes its ray from GetDirection,
 * sends damage messages to what it strikes and draws its streak through ShowTracer. _currentAmmo
 * and isReloading link Fire with the Reload coroutine, which refills the magazine. Initialize must
 * run first, as it sets the links and the first magazine.
 */
#include "game/enemies/shoot_behavior.h"

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "game/core/pool_object.h"
#include "game/core/script_localization.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_damage_script.h"

namespace game {
namespace {

// The counter of missed shots runs 0..kRicochetCount - 1 and starts again.
constexpr int kRicochetCount = 9;
// [m] spread of a missed shot's tracer around the target, and how high above it it ends.
constexpr float kMissSpread = 0.1f;
constexpr float kMissRise = 0.1f;
// [m] an impact effect shows this far above the hit point.
constexpr float kImpactRise = 2.0f;

// Two parties of one side: friendly soldiers, or enemies.
bool SameSide(const engine::GameObject& shooter, const engine::GameObject& struck) {
  // Both objects must carry the same one of these two tags; a mixed pair or any other tag gives
  // false.
  const bool bothFriendly =
      struck.tag() == ScriptLocalization::FriendlyAITag && shooter.tag() == ScriptLocalization::FriendlyAITag;
  const bool bothEnemy = struck.tag() == ScriptLocalization::EnemyTag && shooter.tag() == ScriptLocalization::EnemyTag;
  return bothFriendly || bothEnemy;
}

}  // namespace

void ShootBehavior::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  // With ammoInMag 30 the first magazine holds roughly 25 to 35 rounds, so soldiers created
  // together do not all reload at the same moment. Later magazines are filled to maxAmmo.
  _currentAmmo = engine::Random::Global().Range(ammoInMag - 5, ammoInMag + 5);
}

bool ShootBehavior::TargetIsDead() const {
  // The target must be set, which Fire checks before calling. A target without this component, or
  // whose component has no owner, counts as alive.
  const auto* hitBox = _stateManager->target->GetComponent<EnemyDamageScript>();
  const EnemyAI* owner = hitBox != nullptr ? hitBox->EnemyAi.Get() : nullptr;
  return owner != nullptr && owner->healthBehavior.currentHealth <= 0.0f;
}

void ShootBehavior::Fire() {
  EnemyAI& soldier = *_stateManager;
  // The flag covers the time before the reload animation shows, and the animation test covers its
  // remainder. Together they keep Fire from starting a second Reload.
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
  // Starts the way out of the scared pose. The soldier may already turn and aim while the
  // animation lasts, but the test further down holds its fire until it is over.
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
  if (_animator->GetCurrentAnimatorStateInfo(0).IsName(soldier.ScaredAnimationName)) return;

  // Rockets leave before the countdown and IsFire are looked at: they keep their own clock in
  // RocketFire and take nothing from _currentAmmo.
  if (soldier.WeaponType == WeaponType::RocketLauncher) {
    RocketFire();
    return;
  }
  const auto now = static_cast<float>(engine::Time::time());
  if (now > FireCountdown && soldier.IsFire) {
    // The countdown is a point in game time: a shot at 20.0 s with 0.5 drawn allows the next one
    // after 20.5 s. While IsFire is false it is not renewed, so the soldier can shoot as soon as
    // the flag returns.
    FireCountdown = now + engine::Random::Global().Range(minShootWaitTime, maxShootWaitTime);
    AssaultFire();
  }
}

void ShootBehavior::AssaultFire() {
  EnemyAI& soldier = *_stateManager;
  _animator->SetTrigger(soldier.Shoot);
  // The round is spent before the muzzle is checked, so a soldier without a firePoint still
  // empties its magazine and reloads.
  _currentAmmo -= 1;
  if (PoolObject* flashes = Muzzlepooler.Get()) {
    if (const engine::GameObject* spawn = muzzleFlashSpawn.Get()) {
      flashes->GetPooledObject(spawn->transform().Position(), spawn->transform().Rotation());
    }
  }
  const engine::GameObject* muzzle = firePoint.Get();
  if (muzzle == nullptr) return;

  engine::RaycastHit hit;
  // A ray that strikes nothing within range hurts nobody. Its tracer is drawn to a spot beside the
  // target, not along the ray.
  if (!engine::Physics::Raycast(muzzle->transform().Position(), GetDirection(), hit, range)) {
    if (!BulletTrail) return;
    Ricochetinteger = (Ricochetinteger + 1) % kRicochetCount;
    if (const engine::GameObject* aimed = soldier.target.Get()) {
      engine::Random& random = engine::Random::Global();
      const engine::Vec3 offset{random.Range(-kMissSpread, kMissSpread), kMissRise,
                                random.Range(-kMissSpread, kMissSpread)};
      ShowTracer(aimed->transform().Position() + offset);
    }
    return;
  }

  engine::GameObject& struck = hit.collider->gameObject();
  // The shot ends at a comrade in the line of fire: no message, tracer or impact, though the round
  // and the muzzle flash are already spent.
  if (SameSide(soldier.gameObject(), struck)) return;
  // The player is recognised by the root of the hierarchy, so a hit on a child object counts too,
  // while a hit box is recognised by the struck object's own tag.
  engine::GameObject& struckRoot = struck.transform().Root().Owner();
  if (struckRoot.tag() == ScriptLocalization::PlayerTag) {
    // No part of the player takes rifle fire: only rockets cost it health.
    struckRoot.SendMessage(ScriptLocalization::PlayerDamage, engine::MessageArg(damage), true);
  }
  if (struck.tag() == ScriptLocalization::HitBoxTag) {
    // The hit box receives the struck collider as its argument, not the damage number.
    struck.SendMessage(ScriptLocalization::Damage, engine::MessageArg(hit.collider), true);
    const auto* targetSoldier = soldier.target ? soldier.target->GetComponent<EnemyAI>() : nullptr;
    if (targetSoldier != nullptr && targetSoldier->healthBehavior.currentHealth <= 0.0f) {
      // Dropping the target here also skips the tracer and the impact effect of this shot.
      soldier.target.Reset();
      soldier.aiBehavior(AiBehavior::Idle);
      return;
    }
  }
  ShowTracer(hit.point);
  const engine::GameObject* player = soldier.player.Get();
  const engine::Transform* playerParent = player != nullptr ? player->transform().Parent() : nullptr;
  if (PoolObject* impacts = ImpactEffect.Get();
      impacts != nullptr && playerParent != nullptr && playerParent->Owner().tag() == ScriptLocalization::PlayerTag) {
    // A hit at height 1 shows its effect at height 3, turned to face along the surface normal.
    impacts->GetPooledObject(hit.point + engine::Vec3{0.0f, kImpactRise, 0.0f}, engine::LookRotation(hit.normal));
  }
}

void ShootBehavior::ShowTracer(engine::Vec3 end) {
  PoolObject* tracers = BulletTrail.Get();
  const engine::GameObject* muzzle = firePoint.Get();
  if (tracers == nullptr || muzzle == nullptr) return;
  const engine::Vec3 start = muzzle->transform().Position();
  engine::GameObject* tracer = tracers->GetPooledObject(start, engine::kIdentity);
  if (tracer == nullptr) return;
  if (auto* trail = tracer->GetComponent<engine::TrailRenderer>()) {
    // The order matters: the pool has put the tracer at the muzzle, the old streak is cleared, the
    // start is added, and only then does the move to the end stretch the new streak between the
    // two.
    trail->Clear();  // a reused tracer starts its streak afresh
    trail->AddPosition(start);
  }
  tracer->transform().SetPosition(end);
}

engine::Vec3 ShootBehavior::GetDirection() {
  const engine::GameObject* muzzle = firePoint.Get();
  const engine::GameObject* aimed = _stateManager->target.Get();
  // Without a muzzle the direction of the previous shot is returned.
  if (muzzle == nullptr) return direction;
  const engine::Vec3 toTarget =
      aimed != nullptr ? aimed->transform().Position() - muzzle->transform().Position() : muzzle->transform().Forward();
  engine::Random& random = engine::Random::Global();
  // Noise on the whole way, not on a unit vector: the miss is about inAccuracy metres at any range.
  const engine::Vec3 noise{random.Range(-inAccuracy, inAccuracy), random.Range(-inAccuracy, inAccuracy),
                           random.Range(-inAccuracy, inAccuracy)};
  // A sideways noise of 0.5 m turns the shot by about 1.4 degrees for a target 20 m away and by
  // about 5.7 degrees at 5 m. Without a target the noise is added to the muzzle's forward vector
  // instead.
  direction = engine::Normalized(toTarget + noise);
  return direction;
}

void ShootBehavior::RocketFire() {
  // The clock advances only on calls that get this far, so time spent reloading or cowering does
  // not count toward attckDelay. Adding fixedDeltaTime presumes one call per physics step.
  time += static_cast<float>(engine::Time::fixedDeltaTime());
  if (time <= attckDelay) return;
  time = 0.0f;
  _animator->SetTrigger(_stateManager->Shoot);
  const engine::GameObject* rocket = MissileFromEnemy.Get();
  const engine::GameObject* muzzle = firePoint.Get();
  if (rocket == nullptr || muzzle == nullptr) return;
  // The rocket starts at the muzzle but keeps the rotation of the object it is copied from.
  _stateManager->gameObject().world().Instantiate(*rocket, muzzle->transform().Position(),
                                                  rocket->transform().Rotation());
}

engine::Routine ShootBehavior::Reload() {
  isReloading = true;
  _navAgent->isStopped(true);
  _animator->SetTrigger(_stateManager->Reload);
  // Gives the animator time to enter the reload animation. Without the wait the loop could still
  // see the previous animation and end the reload at once.
  co_await engine::Wait(0.5);
  while (_animator->GetCurrentAnimatorStateInfo(0).IsName(_stateManager->ReloadAnimationName)) {
    _navAgent->isStopped(true);
    // The animation is polled, so the reload may end up to about 0.1 s after it.
    co_await engine::Wait(0.1);
  }
  // No wait separates these two assignments, so Fire cannot run between them and find the reload
  // over with the magazine still empty.
  isReloading = false;
  _currentAmmo = maxAmmo;
}

void ShootBehavior::VisitFields(engine::FieldVisitor& v) {
  // FireCountdown holds a moment in game time, whereas time, visited last, holds seconds gathered
  // since the last rocket.
  engine::Visit(v, "FireCountdown", FireCountdown);
  engine::Visit(v, "firePoint", firePoint);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "minShootWaitTime", minShootWaitTime);
  engine::Visit(v, "maxShootWaitTime", maxShootWaitTime);
  engine::Visit(v, "fireRate", fireRate);
  engine::Visit(v, "range", range);
  engine::Visit(v, "inAccuracy", inAccuracy);
  engine::Visit(v, "impactForce", impactForce);
  engine::Visit(v, "maxAmmo", maxAmmo);
  engine::Visit(v, "ammoInMag", ammoInMag);
  engine::Visit(v, "_currentAmmo", _currentAmmo);
  engine::Visit(v, "isReloading", isReloading);
  engine::Visit(v, "BulletTrail", BulletTrail);
  engine::Visit(v, "ImpactEffect", ImpactEffect);
  engine::Visit(v, "Muzzlepooler", Muzzlepooler);
  engine::Visit(v, "muzzleFlashSpawn", muzzleFlashSpawn);
  engine::Visit(v, "Ricochetinteger", Ricochetinteger);
  engine::Visit(v, "direction", direction);
  engine::Visit(v, "MissileFromEnemy", MissileFromEnemy);
  engine::Visit(v, "attckDelay", attckDelay);
  engine::Visit(v, "time", time);
}

}  // namespace game
