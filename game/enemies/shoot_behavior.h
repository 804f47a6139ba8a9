#pragma once
// The soldier's state Shoot: facing the target and firing at it. A rifleman fires single hit-scan
// shots at random pauses from a magazine that it reloads; a rocket soldier launches a rocket every
// attckDelay seconds. Leaves the state when the target is gone or dead.
#include "engine/base/math.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/enemies/soldier_links.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyAI;
class PoolObject;

class ShootBehavior : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  // Draws the opening cartridge count, ammoInMag - 5 up to ammoInMag + 4.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // One physics step in the state Shoot.
  void Fire();
  // One rifle shot: a ray from the fire point along GetDirection, with its messages and effects.
  void AssaultFire();
  // The rocket timer of one physics step; launches a rocket when attckDelay has run out.
  void RocketFire();
  // The way to the target with up to inAccuracy of noise on each axis, normalised; the last
  // direction when there is no fire point.
  engine::Vec3 GetDirection();
  // Holds the soldier while the "Reload" clip plays (at least 0.5 s), then refills the magazine.
  engine::Routine Reload();

  void VisitFields(engine::FieldVisitor& v);

  float FireCountdown = 0.0f;                 // [s] game time before which the rifle does not fire
  engine::Ref<engine::GameObject> firePoint;  // the muzzle; also what the weapon aim turns
  float damage = 10.0f;                       // of one rifle shot; the level record's killPower
  float minShootWaitTime = 1.0f;              // [s] range of the pause between rifle shots
  float maxShootWaitTime = 3.0f;
  float fireRate = 15.0f;     // not read by the rifle
  float range = 100.0f;       // [m] of the shot ray
  float inAccuracy = 2.0f;    // [m] of spread per axis at the target, whatever its distance
  float impactForce = 60.0f;  // not read
  int maxAmmo = 10;           // cartridges after a reload
  int ammoInMag = 10;         // centre of the opening cartridge count
  int _currentAmmo = 0;       // cartridges left
  bool isReloading = false;
  engine::Ref<PoolObject> BulletTrail;   // tracers
  engine::Ref<PoolObject> ImpactEffect;  // impacts, shown only for soldiers that know the player
  engine::Ref<PoolObject> Muzzlepooler;  // muzzle flashes
  engine::Ref<engine::GameObject> muzzleFlashSpawn;
  int Ricochetinteger = 0;  // steps 0..8 on every missed shot; nothing reads it
  engine::Vec3 direction{0.0f};
  engine::Ref<engine::GameObject> MissileFromEnemy;  // template: the rocket of a rocket soldier
  float attckDelay = 5.0f;                           // [s] between rockets; the level record's RpgAttackDelay
  float time = 0.0f;                                 // [s] toward the next rocket

private:
  // The target's hit box belongs to a soldier with no health left.
  bool TargetIsDead() const;
  // A tracer from the fire point to `end`, when there is a tracer pool.
  void ShowTracer(engine::Vec3 end);
};

}  // namespace game
