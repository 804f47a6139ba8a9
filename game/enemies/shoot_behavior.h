#pragma once
// The soldier's state Shoot: facing the target and aiming at it, reloading when the magazine is
// empty, and leaving the state when the target is gone or dead.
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

class ShootBehavior : public SoldierLinks {
public:
  // Back-references to the soldier and its parts, set at its creation; they live as long as it.
  // Draws the opening cartridge count, ammoInMag - 5 up to ammoInMag + 4.
  void Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim);

  // One physics step in the state Shoot.
  void Fire();
  // Holds the soldier while the "Reload" clip plays (at least 0.5 s), then refills the magazine.
  engine::Routine Reload();

  void VisitFields(engine::FieldVisitor& v);

  float FireCountdown = 0.0f;                 // [s] game time before which the rifle does not fire
  engine::Ref<engine::GameObject> firePoint;  // the muzzle; also what the weapon aim turns
  float damage = 10.0f;                       // of one rifle shot; the level record's killPower
  int maxAmmo = 10;                           // cartridges after a reload
  int ammoInMag = 10;                         // centre of the opening cartridge count
  int _currentAmmo = 0;                       // cartridges left
  bool isReloading = false;
  float attckDelay = 5.0f;  // [s] between rockets; the level record's RpgAttackDelay

private:
  // The target's hit box belongs to a soldier with no health left.
  bool TargetIsDead() const;
};

}  // namespace game
