#include "game/enemies/health_behavior.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace game {

void HealthBehavior::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  currentHealth = maxHealth;
}

void HealthBehavior::DeActivateRagDoll() {
  for (const engine::Ref<engine::Rigidbody>& body : rb) {
    if (engine::Rigidbody* part = body.Get()) part->isKinematic = true;
  }
  _animator->enabled(true);
}

void HealthBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "rb", rb);
  engine::Visit(v, "maxHealth", maxHealth);
  engine::Visit(v, "currentHealth", currentHealth);
  engine::Visit(v, "markerElement", markerElement);
}

}  // namespace game
