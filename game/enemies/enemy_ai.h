#pragma once
// A foot soldier (or a soldier-type unit such as the troop truck), enemy or friendly: owns one
// object of each behaviour, picks its opening state 2 s after it starts, and on every physics
// step runs the behaviour of its current state.
//
// The level controller fills the fields from the soldier's level record right after creating
// it; the set-up that reads them runs in Start.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/ai_enums.h"
#include "game/enemies/ai_behavior.h"
#include "game/enemies/enemy_chase.h"
#include "game/enemies/enemy_idle_behaviour.h"
#include "game/enemies/enemy_salute.h"
#include "game/enemies/enemy_sit_behaviour.h"
#include "game/enemies/follow_player_ai.h"
#include "game/enemies/health_behavior.h"
#include "game/enemies/patrol_behaviour.h"
#include "game/enemies/run_behavior.h"
#include "game/enemies/scarred_behaviour.h"
#include "game/enemies/shoot_behavior.h"
#include "game/enemies/sound_sfx_behaviour.h"
#include "game/enemies/weapon_ik.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class SphereCollider;
struct RaycastHit;
}  // namespace engine

namespace platform {
class RangeSensor;
}

namespace game {

class DroneEnemyAIManager;
class Enemies;

class EnemyAI : public engine::Behaviour {
public:
  void OnEnable() override;
  void OnDisable() override;
  // The creation set-up (parts, behaviours, side); schedules FindPlayer 2 s later.
  void Start() override;
  // The physics step: the current state's behaviour, unless play is halted, the soldier is dead
  // or in its hit reaction.
  void FixedUpdate() override;
  // The aiming pass, after animation, while the rifle is up.
  void LateUpdate() override;

  // The current state; every change is logged as "ai_state <object>: <from> -> <to>".
  AiBehavior aiBehavior() const { return _aiBehavior; }
  void aiBehavior(AiBehavior value);

  // Target selection by mode and soldier type, then the opening state and the animation speed.
  void FindPlayer();
  // Enters the state customState names and runs its first action.
  void SetStageOnStart();
  // Runs the behaviour of the current state.
  void SetState();
  // The action of the state Aim: halts, and a second later shoots (a new routine every call).
  void Aim();
  // Animation events of the rifle clips: the rifle is raised / lowered.
  void WeaponIkEnable() { IsFire = true; }
  void WeaponIkDisable() { IsFire = false; }
  // The soldier has noticed fire: by customHitState, unless it is already shooting or dead.
  void OnRayCastAlertReceived();
  // Handlers of GameController's paused and resumed events; each skips a missing part.
  void OnPause();
  void OnResume();
  // A hit on the hit box whose collider is `hit`: the hit reaction, the body part's damage, and
  // in Sniper mode an alert 1 s later. A collider without a hit box changes nothing; so does a
  // hit before the soldier has started (with a warning).
  void OnRayCastDamageReceived(engine::Collider* hit);
  // What a hit on `hit`'s collider would leave of the health (the health itself unchanged), with
  // the hit reaction; 0 for a collider without a hit box or a part outside the six.
  float CaculateHealth(const engine::RaycastHit& hit);
  // Fills the health behaviour's ragdoll bodies, colliders and hit boxes with those on the soldier
  // and its active descendants (for authoring templates; nothing calls it while playing).
  void AddRagdollItems();
  // The end of the death sequence: layer 0 on the whole tree, untagged, the push, the removal
  // 9 s later, and the kill for the level's count (when a GameplayController exists).
  void OnDeath();
  // The death report through EnemyManager::CheckPrioritykillDelegates, with EnemyID and Countable.
  void CheckPrioritykill();
  // Takes the soldier's own object off its side's list of the registry.
  void RemoveFromList();
  // Destroys the soldier's object 6 s from now.
  void DestroyEnemyAI();
  // Physics layer `layerNumber` on `go` and all its descendants, inactive ones included.
  static void SetLayerRecursively(engine::GameObject& go, int layerNumber);
  // Fills the ids of the animation parameters.
  void AnimatorStringToHash();

  // The sensor query of the behaviours: the sensor's radius becomes sensorRange, and the
  // nearest opponent it detects (nullptr for none) is returned.
  engine::GameObject* SensorQuery();
  // The sensor query; a find becomes the target and the state Shoot. Returns whether it found.
  bool EngageNearest();
  // One small turn toward the target, by the frame time as interpolation factor.
  void TurnTowardTarget();
  const engine::MethodTable* GetMethods() const override;
  void VisitFields(engine::FieldVisitor& v) override;

  EnemySoldierType soldierType = EnemySoldierType::Soldier;
  bool IsFriendlyAI = false;
  float distanceFromTarget = 20.0f;
  CustomStartState customState = CustomStartState::Idle;
  CustomHitState customHitState = CustomHitState::Scared;
  CustomAfterHitState customAfterHitState = CustomAfterHitState::Shoot;
  game::WeaponType WeaponType = game::WeaponType::Assault;
  engine::NavMeshAgent* _navMeshAgent = nullptr;        // the soldier's own, taken when it starts
  engine::Ref<engine::GameObject> target;               // what the soldier aims at and shoots
  engine::Ref<engine::Animator> Animator;               // the soldier's own when left empty
  engine::Ref<engine::SphereCollider> _sphereCollider;  // near-miss volume, Sniper mode only
  float EnemyDetectRadius = 5.0f;                       // [m] of that volume
  engine::Ref<platform::RangeSensor> _detectionSensor;
  float sensorRange = 25.0f;  // [m] the level record's aiSensorRange

  // Ids of the animation parameters of the same names ("Aim" for AimAnim).
  int Blend = 0, Locomotion = 0, Sit = 0, Salute = 0, Scared = 0, AimAnim = 0, Shoot = 0, Reload = 0, HitReaction = 0,
      Death = 0, AlertMirror = 0;
  // Animation states tested on layer 0.
  std::string HitAnimationName = "Hit Reaction";
  std::string ScaredAnimationName = "Scared";
  std::string ReloadAnimationName = "Reload";
  std::string ShootAnimationName = "Shoot";

  EnemyIdleBehaviour idleBehaviour;
  EnemySitBehaviour sitbehaviour;
  game::EnemySalute EnemySalute;
  PatrolBehaviour patrolBehaviour;
  ScarredBehaviour scarredBehaviour;
  RunBehavior runBehavior;
  ShootBehavior shootBehavior;
  WeaponIk weaponIk;
  game::EnemyChase EnemyChase;
  FollowPlayerAI FollowPlayer;
  SoundSfxBehaviour soundSfxBehaviour;
  HealthBehavior healthBehavior;

  bool IsFire = false;  // the rifle is up: set and cleared by the clips' events
  bool isMoveOnWayPoints = false;
  engine::Ref<DroneEnemyAIManager> droneEnemyAiManagerInstance;  // none in Sniper mode
  bool Countable = false;
  bool PriorityActionCam = false;
  int EnemyID = 0;
  engine::Ref<Enemies> enemiesData;  // the level record; none for soldiers placed otherwise
  engine::Ref<engine::GameObject> player;
  float animatorSpeed = 1.0f;  // drawn by FindPlayer; 1 until then
  bool IsHit = false;          // alerted by a hit: decides how a run ends

private:
  engine::Routine AimToFire();
  // Takes the side's tag, layer and sensor filter (outside Sniper mode).
  void JoinSide();

  AiBehavior _aiBehavior = AiBehavior::Idle;
};

}  // namespace game
