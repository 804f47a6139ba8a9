/*
 * Bends a soldier's bones in small repeated turns until the muzzle points at the target.
 * Initialize and SetBones come first: they supply the aim, the target and the bone objects that
 * SetAimToPlayer walks. That method fixes one aim point through GetTargetPosition, then lets
 * AimAtTarget turn each bone by its weighted share.
 */
#include "game/enemies/weapon_ik.h"

#include "engine/core/game_object.h"
#include "game/enemies/enemy_ai.h"

namespace game {

void HumanBone::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "bones", bones);
  engine::Visit(v, "weight", weight);
}

void WeaponIk::Initialize(EnemyAI* mgr, engine::Animator* anim) {
  _stateManager = mgr;
  _animator = anim;
  // Both are taken as they stand at this call; a target the soldier gets later has to be set here
  // as well.
  aimTransform = mgr->shootBehavior.firePoint;
  targetTransform = mgr->target;
}

void FindBoneObjects(const engine::Animator& animator, const std::vector<HumanBone>& bones,
                     std::vector<engine::Ref<engine::GameObject>>& out) {
  out.clear();
  for (const HumanBone& bone : bones) {
    engine::Transform* found = animator.GetBoneTransform(bone.bones);
    // A bone that is not found still takes a slot, because SetAimToPlayer pairs objects and
    // weights by index.
    out.emplace_back(found != nullptr ? &found->Owner() : nullptr);
  }
}

void WeaponIk::SetBones() { FindBoneObjects(*_animator, humanBones, boneTransforms); }

void WeaponIk::SetAimToPlayer() {
  if (!aimTransform || !targetTransform) return;
  // Computed once, before any bone turns: the point depends on the muzzle's own position and
  // direction, which the passes change.
  const engine::Vec3 targetPosition = GetTargetPosition();
  for (int pass = 0; pass < iterations; ++pass) {
    for (size_t i = 0; i < boneTransforms.size() && i < humanBones.size(); ++i) {
      if (engine::GameObject* bone = boneTransforms[i].Get()) {
        // The two weights multiply: 0.5 and 0.8 give 0.4 of the turn still needed, and the next
        // bone or pass works on what is left.
        AimAtTarget(bone->transform(), targetPosition, humanBones[i].weight * weight);
      }
    }
  }
}

engine::Vec3 WeaponIk::GetTargetPosition() const {
  const engine::Transform& aim = aimTransform->transform();
  const engine::Vec3 aimPosition = aim.Position();
  const engine::Vec3 toTarget = targetTransform->transform().Position() - aimPosition;
  const engine::Vec3 forward = aim.Forward();
  const float distance = engine::Length(toTarget);
  // A zero-length vector has no angle, so a target right at the muzzle counts as straight ahead.
  const float angle = distance * engine::Length(forward) < 1e-15f ? 0.0f : engine::Angle(toTarget, forward);
  // Let go of the aim, toward straight ahead, for targets far off the muzzle axis or very near.
  float blend = 0.0f;
  // The two parts add up. With limits of 90 degrees and 1.5 m, 115 degrees gives 0.5 and 1.2 m
  // gives 0.3, so the aim goes 0.8 of the way to straight ahead; from 140 degrees on it lets go
  // entirely.
  if (angle > angleLimit) blend += (angle - angleLimit) / 50.0f;
  if (distance < distanceLimit) blend += distanceLimit - distance;
  return aimPosition + engine::Slerp(toTarget, forward, engine::Clamp01(blend));
}

void WeaponIk::AimAtTarget(engine::Transform& bone, engine::Vec3 targetPosition, float boneWeight) {
  const engine::Transform& aim = aimTransform->transform();
  // Ten passes over three bones a frame: the rotations above the bone are walked once for the
  // bone, its parent and the aim below it, in the order Transform multiplies, so the bits are the
  // same as through Rotation and SetRotation.
  const engine::Transform* parent = bone.Parent();
  const engine::Quat parentRotation = parent != nullptr ? parent->Rotation() : engine::kIdentity;
  const engine::Quat boneRotation = parent != nullptr ? parentRotation * bone.LocalRotation() : bone.LocalRotation();
  const engine::Vec3 aimForward = aim.RotationBelow(bone, boneRotation) * engine::kForward;
  const engine::Quat turn = engine::FromToRotation(aimForward, targetPosition - aim.Position());
  const engine::Quat share = engine::Lerp(engine::kIdentity, turn, boneWeight);
  const engine::Quat world = share * boneRotation;
  // The turn was worked out in world space, so the parent's rotation is taken off again before it
  // is stored as local.
  bone.SetLocalRotation(parent != nullptr ? glm::inverse(parentRotation) * world : world);
}

// boneTransforms is not visited; SetBones fills it from humanBones.
void WeaponAim::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "targetTransform", targetTransform);
  engine::Visit(v, "aimTransform", aimTransform);
  engine::Visit(v, "iterations", iterations);
  engine::Visit(v, "weight", weight);
  engine::Visit(v, "angleLimit", angleLimit);
  engine::Visit(v, "distanceLimit", distanceLimit);
  engine::Visit(v, "humanBones", humanBones);
}

}  // namespace game
