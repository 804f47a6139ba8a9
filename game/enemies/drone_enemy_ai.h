#pragma once
// The foot soldier of the drone levels, placed and configured in the scene: its own small state
// machine (idle, patrol, run, scared, aim, shoot), the authored target only, fast rifle bursts,
// body-part damage from other such soldiers, and a ragdoll at death (no kill is reported).
// A hit always makes it cower 5 s and then shoot.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/enemies/drone_enemy_enums.h"
#include "game/enemies/drone_enemy_health_behavior.h"
#include "game/enemies/drone_enemy_movement.h"
#include "game/enemies/drone_enemy_shoot_behavior.h"
#include "game/enemies/drone_enemy_weapon_ik.h"

namespace engine {
class Animator;
class NavMeshAgent;
class SphereCollider;
struct RaycastHit;
}  // namespace engine

namespace game {

class DroneEnemyAI : public engine::Behaviour {
public:
  static constexpr float kCowerTime = 5.0f;      // [s] from a hit to shooting
  static constexpr float kRoutineTail = 0.25f;   // [s] a routine waits after its change
  static constexpr float kTriggerRadius = 0.1f;  // [m] of the soldier's own sphere

  DroneEnemyAI();

  void OnEnable() override;
  void OnDisable() override;
  // The creation set-up: parts, behaviours, health, the ragdoll at rest, the opening state.
  void Start() override;
  // The physics step, unless play is halted or the soldier is dead.
  void FixedUpdate() override;

  // The current state; every change is logged as "ai_state <object>: <from> -> <to>".
  DroneEnemyAi_Behavior aiBehavior() const { return _aiBehavior; }
  void aiBehavior(DroneEnemyAi_Behavior value);

  // Enters the state customState names and runs its first action.
  void SetStageOnStart();
  // Starts the cowering routines of the states Aim and Scared.
  void IdentifyStates();
  // Runs the behaviour of the current state.
  void SetState();
  // The action of the state Aim: with a target, one more cowering routine.
  void Aim();
  // A hit by another drone-level shooter: the hit reaction, the body part's damage, and the state
  // Aim (cower, then shoot). A collider without a body-part marker changes nothing.
  void OnRaycastDamageReceived(const engine::RaycastHit& hit);
  void OnRaycastAlertReceived() { aiBehavior(DroneEnemyAi_Behavior::Aim); }
  // The "DamageFromTank" message.
  void DamageFromTank(int damage);
  // Animation event: the rifle is up.
  void WeaponIkEnable() { isFire = true; }
  // Handlers of GameController's events; each skips a missing part.
  void OnGamePaused();
  void OnGameGoesOn();

  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  DroneEnemyCustomState customState = DroneEnemyCustomState::Idle;
  engine::NavMeshAgent* _navMeshAgent = nullptr;
  engine::Ref<engine::SphereCollider> _sphereCollider;
  engine::Ref<engine::GameObject> target;   // authored
  engine::Ref<engine::Animator> _animator;  // the soldier's own when left empty

  // Ids of the animation parameters "Blend", "Locomotion", "Scared", "Aim", "Shoot", "Reload",
  // "HitReaction" and "Death".
  int blend = 0, locomotion = 0, _scared = 0, _aim = 0, _shoot = 0, _reload = 0, _hitReaction = 0, _death = 0;

  DroneEnemyIdleBehaviour idleBehaviour;
  DroneEnemyPatrolBehaviour patrolBehaviour;
  DroneEnemyScarredBehaviour scarredBehaviour;
  DroneEnemyRunBehavior runBehavior;
  DroneEnemyShootBehavior shootBehavior;
  DroneEnemyWeaponIK weaponIk;
  DroneEnemyHealthBehavior healthBehavior;

  float _globalDelayTimer = 0.0f;  // [s] of the patrol's one pause
  bool isFire = false;

private:
  // The state that customState opens with.
  DroneEnemyAi_Behavior OpeningState() const;
  engine::Routine ScaredToAim();
  engine::Routine BackFromScared();

  DroneEnemyAi_Behavior _aiBehavior = DroneEnemyAi_Behavior::Idle;
};

}  // namespace game
