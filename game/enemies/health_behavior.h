#pragma once
// The soldier's health: the damage of a hit by the body part struck, the health bar, the death
// sequence, and the ragdoll bodies (kinematic while the soldier lives).
#include <optional>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_damage_script.h"
#include "game/enemies/soldier_links.h"
#include "platform/hudmarkers/marker_element.h"

namespace engine {
class Animator;
class Collider;
class Image;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class EnemyAI;

// Every existing body of a ragdoll kinematic (at rest) or dynamic (falling).
void SetBodiesKinematic(const std::vector<engine::Ref<engine::Rigidbody>>& bodies, bool kinematic);

class HealthBehavior : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; health starts full.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);
  // Whether Initialize has run (the soldier has started).
  bool Initialized() const { return _stateManager != nullptr; }
  // One hit of `damage`; the hit that brings health to 0 or below runs the death sequence once.
  // Where the hit struck plays no part, so it is not passed.
  void Damage(float damage);
  // The damage of one hit on `part`; none for a value outside the six parts.
  std::optional<float> PartDamage(EnemyDamageScript::Bodypart part) const;
  // The ragdoll rests: every body kinematic, the animator playing.
  void DeActivateRagDoll();

  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::Rigidbody>> rb;  // the ragdoll bodies
  // Filled by EnemyAI::AddRagdollItems when a template is authored; nothing reads them.
  std::vector<engine::Ref<engine::Collider>> colliders;
  std::vector<engine::Ref<EnemyDamageScript>> EnemyDamageScripts;
  float maxHealth = 100.0f;  // the level record's Health
  float currentHealth = 0.0f;
  float headDamage = 150.0f;  // of one hit on a Head box
  float bodyDamage = 100.0f;
  float armDamage = 80.0f;  // either arm
  float legDamage = 80.0f;  // either leg
  float destroyBody = 5.0f;
  engine::Ref<engine::Image> healthBar;  // its fill shows currentHealth / maxHealth
  bool isBodyDestroy = false;
  engine::Ref<engine::GameObject> Weapon;
  engine::Ref<platform::hudmarkers::MarkerElement> markerElement;  // the soldier's heads-up marker
  bool isDead = false;                                             // set once, at death
};

}  // namespace game
