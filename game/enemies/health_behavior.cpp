/*
 * Keeps a soldier's health from full to death. Initialize fills it, Damage lowers it and redraws
 * the bar, and the hit that uses it up runs the death steps, ending in OnDeath on the soldier.
 * PartDamage only looks an amount up and changes nothing.
 */
#include "game/enemies/health_behavior.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/core/application_controller.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void HealthBehavior::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  // maxHealth must hold its final value by now; a later change to it leaves currentHealth as it
  // was.
  currentHealth = maxHealth;
}

void HealthBehavior::Damage(float damage) {
  if (isDead) return;
  currentHealth -= damage;
  if (engine::Image* bar = healthBar.Get()) {
    // A hit can take health below zero, hence the clamp: 30 of 100 left and a hit of 80 give -0.5,
    // shown as 0. A maxHealth of 0 skips the division.
    bar->fillAmount = maxHealth > 0.0f ? std::clamp(currentHealth / maxHealth, 0.0f, 1.0f) : 0.0f;
  }
  if (currentHealth > 0.0f) return;

  _navAgent->isStopped(true);
  _stateManager->IsFire = false;
  if (ApplicationController::SelectedControlType == ControlType::Drone) _stateManager->RemoveFromList();
  isDead = true;
  engine::Log::Info("ai_death " + _stateManager->gameObject().name);
  _stateManager->CheckPrioritykill();
  if (platform::hudmarkers::MarkerElement* marker = markerElement.Get()) {
    marker->DestroyCompassMarker();
    engine::Destroy(*marker);
  }
  _animator->SetTrigger(_stateManager->Death);
  _stateManager->OnDeath();
}

std::optional<float> HealthBehavior::PartDamage(EnemyDamageScript::Bodypart part) const {
  using Part = EnemyDamageScript::Bodypart;
  // With the default values one head hit (150) or body hit (100) uses up 100 health, while an arm
  // or leg hit (80) leaves 20.
  switch (part) {
    case Part::Head: return headDamage;
    case Part::Body: return bodyDamage;
    case Part::RightArm:
    case Part::LeftArm: return armDamage;
    case Part::RightLeg:
    case Part::LeftLeg: return legDamage;
  }
  return std::nullopt;
}

void SetBodiesKinematic(const std::vector<engine::Ref<engine::Rigidbody>>& bodies, bool kinematic) {
  for (const engine::Ref<engine::Rigidbody>& body : bodies) {
    if (engine::Rigidbody* part = body.Get()) part->isKinematic = kinematic;
  }
}

void HealthBehavior::DeActivateRagDoll() {
  // Physics lets go of the bodies before the animator takes over, so the two do not both drive the
  // pose.
  SetBodiesKinematic(rb, true);
  _animator->enabled(true);
}

void HealthBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "rb", rb);
  engine::Visit(v, "colliders", colliders);
  engine::Visit(v, "EnemyDamageScripts", EnemyDamageScripts);
  engine::Visit(v, "maxHealth", maxHealth);
  engine::Visit(v, "currentHealth", currentHealth);
  engine::Visit(v, "headDamage", headDamage);
  engine::Visit(v, "bodyDamage", bodyDamage);
  engine::Visit(v, "armDamage", armDamage);
  engine::Visit(v, "legDamage", legDamage);
  engine::Visit(v, "destroyBody", destroyBody);
  engine::Visit(v, "healthBar", healthBar);
  engine::Visit(v, "isBodyDestroy", isBodyDestroy);
  engine::Visit(v, "Weapon", Weapon);
  engine::Visit(v, "markerElement", markerElement);
  engine::Visit(v, "isDead", isDead);
}

}  // namespace game
