#pragma once
// The soldier's health and ragdoll bodies.
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "game/enemies/soldier_links.h"
#include "platform/hudmarkers/marker_element.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class EnemyAI;

class HealthBehavior : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; health starts full.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);
  // The ragdoll rests: every body kinematic, the animator playing.
  void DeActivateRagDoll();

  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::Rigidbody>> rb;  // the ragdoll bodies
  float maxHealth = 100.0f;                        // the level record's Health
  float currentHealth = 0.0f;
  engine::Ref<platform::hudmarkers::MarkerElement> markerElement;  // the soldier's heads-up marker
};

}  // namespace game
