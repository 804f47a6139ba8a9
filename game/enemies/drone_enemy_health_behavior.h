#pragma once
// The drone-level soldier's health: body-part damage, an interface bar and a sprite bar, and at
// 0 or below the ragdoll (every body dynamic, the animator off) and the soldier's removal
// destroyBody seconds later. There is no dead flag: a later hit releases the ragdoll again.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/sprite_fill_bar.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Image;
class MeshRenderer;
class Rigidbody;
struct RaycastHit;
}  // namespace engine

namespace game {

class DroneEnemyHealthBehavior : public DroneEnemyLinks {
public:
  static constexpr float kRagdollPush = 500.0f;  // [N s] along the struck surface, inwards

  // Full health and the sprite bar; without the fill shader the sprite bar is not set up.
  void Initialize(DroneEnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);
  // A hit of `damage` at `hitPoint`; at 0 or below the ragdoll drops, pushed at the struck body.
  void Damage(float damage, const engine::RaycastHit& hitPoint);
  // A hit without a ray: at 0 or below the ragdoll drops with no push.
  void DamageFromTank(int damage);
  void ActivateRagdoll(const engine::RaycastHit& hitPoint);
  // Every body kinematic, the animator on.
  void DeActivateRagdoll();
  float FillAmount() const { return spriteBar.FillAmount(); }
  void FillAmount(float value) { spriteBar.FillAmount(value); }

  void VisitFields(engine::FieldVisitor& v);

  std::vector<engine::Ref<engine::Rigidbody>> rb;  // the ragdoll bodies, found at creation
  float maxhealth = 100.0f;
  float currentHealth = 0.0f;
  int headDamage = 150;
  int bodyDamage = 100;
  int armDamage = 80;
  int legDamage = 80;
  float destroyBody = 5.0f;  // [s] from death to removal
  engine::Ref<engine::Image> healthbar;
  engine::Ref<engine::MeshRenderer> healthbarSprite;

private:
  // Health minus `damage` on both bars; whether health is now 0 or below.
  bool TakeDamage(float damage);
  // Bodies dynamic, animator off, removal due.
  void ReleaseRagdoll();
  engine::Routine Push(engine::Ref<engine::Rigidbody> body, engine::Vec3 impulse);

  SpriteFillBar spriteBar;
};

}  // namespace game
