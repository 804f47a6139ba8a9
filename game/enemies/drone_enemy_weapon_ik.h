#pragma once
// The drone-level soldier's bone list for aiming. It is prepared at creation, but no aiming pass
// runs: the soldier's aim is the pose of its fire point.
#include "game/enemies/weapon_ik.h"

namespace game {

class DroneEnemyAI;

using DroneEnemyHumanBone = HumanBone;

class DroneEnemyWeaponIK : public WeaponAim {
public:
  void Initialize(DroneEnemyAI* mgr, engine::Animator* anim) {
    _stateManager = mgr;
    _animator = anim;
  }
  void SetBones() { FindBoneObjects(*_animator, humanBones, boneTransforms); }
  void SetTargetTransform(engine::GameObject* target) { targetTransform = target; }
  void SetAimTransform(engine::GameObject* aim) { aimTransform = aim; }

  DroneEnemyAI* _stateManager = nullptr;
  engine::Animator* _animator = nullptr;
};

}  // namespace game
