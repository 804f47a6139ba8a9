#pragma once
// The drone-level soldier's rifle: fireRate shots a second (at most one per physics step) along
// its fire point's forward with a tiny spread, from a magazine it reloads. A hit damages a
// destructible, another drone-level soldier, or anything else that takes "MainBody_Damaged".
#include <string>

#include "engine/base/math.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class GameObject;
}

namespace game {

class PoolObject;

class DroneEnemyShootBehavior : public DroneEnemyLinks {
public:
  static constexpr int kMainBodyDamage = 1000;
  static constexpr float kSpread = 0.01f;     // per axis, of the unit forward
  static constexpr float kImpactLife = 2.0f;  // [s]

  // One physics step in the state Shoot.
  void Fire();
  // One shot: the ray, its message and its effects. Nothing without a target.
  void Shoot();
  // The fire point's forward with the spread, normalised.
  engine::Vec3 GetDirection() const;
  // Holds fire while the reload clip plays (at least 0.5 s), then refills the magazine.
  engine::Routine Reload();

  void VisitFields(engine::FieldVisitor& v);

  engine::Ref<engine::GameObject> target;
  float fireCountdown = 0.0f;  // [s] game time of the next shot
  engine::Ref<engine::GameObject> firepoint;
  float damage = 10.0f;       // sent to destructibles
  float fireRate = 15.0f;     // shots per second
  float range = 100.0f;       // [m]
  float impactforce = 60.0f;  // [N] push on a struck body
  std::string reloadAnimationName = "Reload";
  int maxAmmo = 10;
  int ammoInMag = 10;
  float reloadTime = 3.0f;  // not read
  int currentAmmo = 0;
  bool isReloading = false;
  engine::Ref<engine::GameObject> bulletTrail;   // template: the tracer
  engine::Ref<engine::GameObject> impactEffect;  // template
  engine::Ref<engine::GameObject> muzzleFlashSpawn;
  engine::Ref<PoolObject> Muzzlepooler;
  float flashDestroyTime = 0.0f;  // not read

private:
  // A tracer copy from the fire point to `end`, removed once its trail has faded.
  void ShowTracer(engine::Vec3 end) const;
};

}  // namespace game
