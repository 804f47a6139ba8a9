#pragma once
// The aiming pass: bends the soldier's spine and arm bones so the muzzle points at the target, on
// top of the animation, each frame while the rifle is up.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EnemyAI;

// One bone that bends, and its share of the turn.
struct HumanBone {
  engine::HumanBodyBones bones = engine::HumanBodyBones::Spine;
  float weight = 1.0f;

  void VisitFields(engine::FieldVisitor& v);
};

// The scene objects of `bones` on `animator`, in order (empty where the animator has none).
void FindBoneObjects(const engine::Animator& animator, const std::vector<HumanBone>& bones,
                     std::vector<engine::Ref<engine::GameObject>>& out);

// The settings of an aiming pass over a soldier's bones, and the bones' objects.
struct WeaponAim {
  void VisitFields(engine::FieldVisitor& v);

  engine::Ref<engine::GameObject> targetTransform;  // what to aim at
  engine::Ref<engine::GameObject> aimTransform;     // the muzzle
  int iterations = 10;
  float weight = 1.0f;
  float angleLimit = 90.0f;                                     // [deg] off the muzzle axis before the aim lets go
  float distanceLimit = 1.5f;                                   // [m] closer than this the aim lets go
  std::vector<HumanBone> humanBones;                            // the bones that bend, in order
  std::vector<engine::Ref<engine::GameObject>> boneTransforms;  // their objects, by SetBones
};

class WeaponIk : public WeaponAim {
public:
  // Back-references to the soldier and its animator, set at its creation; takes the soldier's
  // fire point as the aim and its target (none yet) as what to aim at.
  void Initialize(EnemyAI* mgr, engine::Animator* anim);
  // Looks up the scene object of each entry of humanBones on the animator.
  void SetBones();
  // Turns the bones, iterations times over, toward the target; nothing without aim or target.
  void SetAimToPlayer();
  // The point to aim at: the target, eased toward straight ahead past angleLimit or within
  // distanceLimit [m].
  engine::Vec3 GetTargetPosition() const;
  // Turns `bone` by `weight` of the turn that points the aim at `targetPosition`.
  void AimAtTarget(engine::Transform& bone, engine::Vec3 targetPosition, float boneWeight);

  EnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
};

}  // namespace game
