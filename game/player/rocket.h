#pragma once
// A missile: at start it locks onto an enemy under the view centre (or takes the rig's position),
// then each physics step covers 3 % of the horizontal and 3.5 % of the vertical way to the lock
// point. On contact it blasts the enemies around it, unless it is a one-tap missile whose weapon
// is no longer selected. Its lifetime is waitTime - 5 seconds.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/player/weapons.h"

namespace game {

class PoolObject;

class rocket : public engine::Behaviour {
public:
  static constexpr engine::Vec3 kLockBoxHalfExtents{22.0f, 22.0f, 2.5f};
  static constexpr float kHorizontalShare = 0.03f;  // of the way per physics step
  static constexpr float kVerticalShare = 0.035f;
  static constexpr float kOneTapAimDrop = -0.5f;  // [m] below the target's origin
  static constexpr float kHomingAimDrop = -3.0f;
  static constexpr float kOneTapBlastRadius = 5.0f;  // [m]
  static constexpr float kShakeMult = 20.0f;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void StopRocket();
  void ResumeRocket();

  void VisitFields(engine::FieldVisitor& v) override;

  float speed = 100.0f;  // not used by the flight
  float waitTime = 5.0f;
  float lifeTime = 5.0f;
  float range = 100.0f;
  float homingMissileRadius = 30.0f;
  float damage = 100.0f;
  Missiles MissileType = Missiles::OneTapMissile;
  engine::Ref<engine::GameObject> ObjectToFollow;
  int mask = -1;  // layers of the lock search, one bit per layer (-1: all)
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::GameObject> LockInUiImage;
  engine::Vec3 startingLockInUiImageSize{1.0f};
  bool IsStartedFollowingTarget = false;
  // The explosions shown on impact; the launcher hands each missile its own pool at launch.
  engine::Ref<PoolObject> explosionPool;
  engine::Vec3 oneTapMissileLockPosition{0.0f};
  bool isOneTapMissileLocked = false;
  engine::Vec3 xAndZLerp{0.0f};
  engine::Vec3 heightLerp{0.0f};

private:
  void LockSearch();
  void PlayLockMarker(const engine::GameObject& target);
  void Blast();
};

}  // namespace game
