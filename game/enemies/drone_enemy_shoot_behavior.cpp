/*
 * Works a soldier's rifle through repeated calls to Fire. Each call stops the agent and then waits
 * out a reload, starts one on an empty magazine, or lets Shoot send a ray once fireCountdown has
 * passed. Shoot passes the damage on by what the ray struck and draws a tracer for hits and misses
 * alike. The Reload routine runs beside these calls and shares isReloading and currentAmmo with
 * them.
 */
#include "game/enemies/drone_enemy_shoot_behavior.h"

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "game/core/pool_object.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai.h"
#include "game/player/get_damage.h"

namespace game {

void DroneEnemyShootBehavior::Fire() {
  _navAgent->isStopped(true);
  if (isReloading) return;
  if (currentAmmo <= 0) {
    // Reload raises isReloading, which turns later calls back above and so keeps a second reload
    // from starting.
    _stateManager->StartCoroutine(Reload());
    return;
  }
  _animator->SetTrigger(_stateManager->_shoot);
  const auto now = static_cast<float>(engine::Time::time());
  if (now >= fireCountdown) {
    // The next shot is counted from now, not from the time this one was due. At 15 shots a second
    // the gap is 0.067 s; with physics steps of 0.02 s, for example, the next shot falls on the
    // fourth step, 0.08 s later.
    fireCountdown = now + 1.0f / fireRate;
    Shoot();
  }
}

void DroneEnemyShootBehavior::Shoot() {
  const engine::GameObject* aimed = target.Get();
  const engine::GameObject* muzzle = firepoint.Get();
  // Returns before the magazine is touched, so a call without a target costs no round. It also
  // covers GetDirection, which uses firepoint unchecked.
  if (aimed == nullptr || muzzle == nullptr) return;
  currentAmmo -= 1;
  if (PoolObject* flashes = Muzzlepooler.Get()) {
    if (const engine::GameObject* spawn = muzzleFlashSpawn.Get()) {
      flashes->GetPooledObject(spawn->transform().Position(), spawn->transform().Rotation());
    }
  }
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(muzzle->transform().Position(), GetDirection(), hit, range)) {
    engine::Random& random = engine::Random::Global();
    ShowTracer(aimed->transform().Position() +
               engine::Vec3{random.Range(-kSpread, kSpread), kSpread, random.Range(-kSpread, kSpread)});
    return;
  }
  engine::GameObject& struck = hit.collider->gameObject();
  // The first match decides. Only destructibles get the damage field; a drone-level soldier
  // receives the whole hit and works out its own loss, and anything else is sent the fixed
  // kMainBodyDamage up its parents.
  if (struck.GetComponentInParent<GetDamage>() != nullptr) {
    struck.SendMessage(ScriptLocalization::Damage, engine::MessageArg(damage));
  } else if (DroneEnemyAI* soldier = struck.GetComponentInParent<DroneEnemyAI>()) {
    soldier->OnRaycastDamageReceived(hit);
  } else {
    struck.SendMessageUpwards(ScriptLocalization::MainBody_Damaged, engine::MessageArg(kMainBodyDamage));
  }
  if (engine::Rigidbody* body = hit.collider->attachedRigidbody()) body->AddForce(-impactforce * hit.normal);
  ShowTracer(hit.point);
  if (const engine::GameObject* effect = impactEffect.Get()) {
    engine::World& world = _stateManager->gameObject().world();
    world.Destroy(world.Instantiate(*effect, hit.point, engine::LookRotation(hit.normal)), kImpactLife);
  }
}

void DroneEnemyShootBehavior::ShowTracer(engine::Vec3 end) const {
  const engine::GameObject* tracerTemplate = bulletTrail.Get();
  const engine::GameObject* muzzle = firepoint.Get();
  if (tracerTemplate == nullptr || muzzle == nullptr) return;
  engine::World& world = _stateManager->gameObject().world();
  const engine::Vec3 start = muzzle->transform().Position();
  engine::GameObject& tracer = world.Instantiate(*tracerTemplate, start, engine::kIdentity);
  float fades = 0.0f;
  if (auto* trail = tracer.GetComponent<engine::TrailRenderer>()) {
    // The start is recorded before the copy is moved to the end, so the trail spans the whole
    // flight. Without a trail, fades stays 0 and the copy goes without delay.
    trail->AddPosition(start);
    fades = trail->time;
  }
  tracer.transform().SetPosition(end);
  world.Destroy(tracer, fades);
}

engine::Vec3 DroneEnemyShootBehavior::GetDirection() const {
  const engine::Vec3 forward = firepoint->transform().Forward();
  engine::Random& random = engine::Random::Global();
  // The offsets change the vector's length, hence the normalising. A forward of (0, 0, 1) becomes
  // at most (0.01, 0.01, 1.01) before it, less than one degree off.
  return engine::Normalized(
      {forward.x + random.Range(-kSpread, kSpread), forward.y + kSpread, forward.z + random.Range(-kSpread, kSpread)});
}

engine::Routine DroneEnemyShootBehavior::Reload() {
  isReloading = true;
  _stateManager->isFire = false;
  _animator->SetTrigger(_stateManager->_reload);
  // Gives the animator time to enter the reload clip; tested at once, the loop below could still
  // see the previous state and end the reload early.
  co_await engine::Wait(0.5);
  while (_animator->GetCurrentAnimatorStateInfo(0).IsName(reloadAnimationName)) co_await engine::Wait(0.1);
  // Nothing waits between these two lines, so Fire cannot find the flag down and the magazine
  // still empty.
  isReloading = false;
  currentAmmo = maxAmmo;
}

void DroneEnemyShootBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "target", target);
  engine::Visit(v, "fireCountdown", fireCountdown);
  engine::Visit(v, "firepoint", firepoint);
  engine::Visit(v, "damage", damage);
  engine::Visit(v, "fireRate", fireRate);
  engine::Visit(v, "range", range);
  engine::Visit(v, "impactforce", impactforce);
  engine::Visit(v, "reloadAnimationName", reloadAnimationName);
  engine::Visit(v, "maxAmmo", maxAmmo);
  engine::Visit(v, "ammoInMag", ammoInMag);
  engine::Visit(v, "reloadTime", reloadTime);
  engine::Visit(v, "currentAmmo", currentAmmo);
  engine::Visit(v, "isReloading", isReloading);
  engine::Visit(v, "bulletTrail", bulletTrail);
  engine::Visit(v, "impactEffect", impactEffect);
  engine::Visit(v, "muzzleFlashSpawn", muzzleFlashSpawn);
  engine::Visit(v, "Muzzlepooler", Muzzlepooler);
  engine::Visit(v, "flashDestroyTime", flashDestroyTime);
}

}  // namespace game
