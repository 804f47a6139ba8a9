/*
 * Keeps a drone-level soldier's health and drops its body when the health runs out. Damage, which
 * has a ray hit, and DamageFromTank, which has none, both go through TakeDamage; it updates the
 * number and the bars, stops the agent at zero and tells the caller whether to release the
 * ragdoll. Initialize must come first, because the links to soldier, agent and animator are used
 * unchecked.
 */
#include "game/enemies/drone_enemy_health_behavior.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/enemies/drone_enemy_ai.h"
#include "game/enemies/health_behavior.h"

namespace game {

void DroneEnemyHealthBehavior::Initialize(DroneEnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  DroneEnemyLinks::Initialize(mgr, nav, anim);
  currentHealth = maxhealth;
  const std::optional<engine::Shader> shader = SpriteFillBar::FindShader();
  // Health is already full at this point, so a missing shader costs only the sprite bar's setup.
  if (!shader) return;
  if (engine::MeshRenderer* sprite = healthbarSprite.Get()) {
    spriteBar.GiveTo(*sprite, *shader);
    FillAmount(currentHealth / maxhealth);
  }
}

bool DroneEnemyHealthBehavior::TakeDamage(float damage) {
  // Remembered before the subtraction so that ai_death is logged once, although hits on a fallen
  // soldier still return true.
  const bool wasAlive = currentHealth > 0.0f;
  currentHealth -= damage;
  // With maxhealth 100 a hit of 80 leaves a share of 0.2; another 80 gives -0.6, which the image
  // shows as 0 while the sprite bar is handed the raw value.
  const float share = currentHealth / maxhealth;
  if (engine::Image* bar = healthbar.Get()) bar->fillAmount = engine::Clamp01(share);
  if (healthbarSprite) FillAmount(share);
  if (currentHealth > 0.0f) return false;
  if (wasAlive) engine::Log::Info("ai_death " + _stateManager->gameObject().name);
  _navAgent->isStopped(true);
  return true;
}

void DroneEnemyHealthBehavior::Damage(float damage, const engine::RaycastHit& hitPoint) {
  if (TakeDamage(damage)) ActivateRagdoll(hitPoint);
}

void DroneEnemyHealthBehavior::DamageFromTank(int damage) {
  if (TakeDamage(static_cast<float>(damage))) ReleaseRagdoll();
}

void DroneEnemyHealthBehavior::ActivateRagdoll(const engine::RaycastHit& hitPoint) {
  ReleaseRagdoll();
  // A hit without a collider, or on a collider without a body, still drops the ragdoll; it only
  // goes without the push.
  engine::Rigidbody* struck = hitPoint.collider != nullptr ? hitPoint.collider->attachedRigidbody() : nullptr;
  // Away from the shooter: the normal faces the ray.
  if (struck != nullptr) _stateManager->StartCoroutine(Push(struck, -kRagdollPush * hitPoint.normal));
}

engine::Routine DroneEnemyHealthBehavior::Push(engine::Ref<engine::Rigidbody> body, engine::Vec3 impulse) {
  // A body just made dynamic turns so at the next physics step; an impulse before that is lost.
  co_await engine::NextFixedStep();
  // The body is held as a Ref because it may be destroyed during the wait.
  if (engine::Rigidbody* part = body.Get()) part->AddForce(impulse, engine::ForceMode::Impulse);
}

void DroneEnemyHealthBehavior::ReleaseRagdoll() {
  SetBodiesKinematic(rb, false);
  // An animator left on would keep writing its pose over the simulated bodies.
  _animator->enabled(false);
  engine::GameObject& soldier = _stateManager->gameObject();
  soldier.world().Destroy(soldier, destroyBody);
}

void DroneEnemyHealthBehavior::DeActivateRagdoll() {
  SetBodiesKinematic(rb, true);
  _animator->enabled(true);
}

void DroneEnemyHealthBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "rb", rb);
  engine::Visit(v, "maxhealth", maxhealth);
  engine::Visit(v, "currentHealth", currentHealth);
  engine::Visit(v, "headDamage", headDamage);
  engine::Visit(v, "bodyDamage", bodyDamage);
  engine::Visit(v, "armDamage", armDamage);
  engine::Visit(v, "legDamage", legDamage);
  engine::Visit(v, "destroyBody", destroyBody);
  engine::Visit(v, "healthbar", healthbar);
  engine::Visit(v, "healthbarSprite", healthbarSprite);
  engine::Visit(v, "_fillAmount", spriteBar.fill);
}

}  // namespace game
