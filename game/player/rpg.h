#pragma once
// The missile launcher of both missile weapons: each shoot press launches one missile while the
// selected missile's bar holds a unit, alternately from the left and the right, and plays the
// homing sight's "locked" display after a homing launch.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace game {

class PoolObject;

class RPG : public engine::Behaviour {
public:
  static constexpr float kShakeMult = 20.0f;
  static constexpr float kLockedAnimationStep = 0.02f;  // per frame, not per second

  void Start() override;
  void Update() override;
  // One launch: a copy of the selected missile's template at the launch point.
  void fire();

  void VisitFields(engine::FieldVisitor& v) override;

  int ammo = 200;
  int currentammo = 20;  // the selected missile's bar, whole units
  int clipSize = 20;
  bool canreload = true;
  bool canfire = false;  // set by a shoot press; one press launches at most one missile
  bool isreloading = false;
  engine::Vec3 GriffinMissileposition{0.0f};  // launcher position per missile; x flips each launch
  engine::Vec3 HomingMissileposition{0.0f};
  engine::Ref<engine::GameObject> HomingMissileProjectile;
  engine::Ref<engine::GameObject> GriffinMissileProjectile;
  engine::Ref<engine::GameObject> projectilePos;
  engine::Ref<PoolObject> explosionPool;  // handed to each missile it launches, for its impact
  engine::Ref<engine::Slider> heatUpSliderOneTapMissile;
  engine::Ref<engine::Slider> heatUpSliderHomingMissile;
  engine::Ref<engine::Button> shootButton;
  engine::Ref<engine::GameObject> airStrike_GriffinBlueBox;
  engine::Ref<engine::GameObject> airStrike_HomingLockingTriangles;
  engine::Ref<engine::GameObject> airStrike_HomingLockedTriangles;
  engine::Ref<engine::GameObject> airStrike_HomingLocked;
  engine::Ref<engine::GameObject> airStrike_HomingLocking;
  engine::Ref<engine::GameObject> airStrike_HomingReload;
  engine::Ref<engine::GameObject> airStrike_GriffinReload;
  float lockedAnimationTimePlaying = 0.0f;
  float lockedAnimationTimePlayingLimit = 10.0f;

private:
  void SpinLockingTriangles();
  // A muzzle flash from the scene's keyed pools at the launch point, when there is one free.
  void ShowLaunchFlash(engine::Vec3 at, engine::Quat facing);
  engine::Vec3& LaunchPosition(bool homing) { return homing ? HomingMissileposition : GriffinMissileposition; }
};

}  // namespace game
