/*
 * Drives a soldier from its start to its removal as a state machine. Start wires the behaviours to
 * the shared agent and animator and schedules FindPlayer, which chooses the target and enters the
 * opening state. FixedUpdate then has SetState run one step of whichever behaviour belongs to the
 * current state, and state changes go through the aiBehavior setter. Alerts and hits come in from
 * outside: an alert can switch the state, while a hit goes to healthBehavior as damage. OnDeath
 * takes the soldier off its side and starts the delayed removal.
 */
#include "game/enemies/enemy_ai.h"

#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "game/core/application_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"
#include "game/core/gameplay_controller.h"
#include "game/core/level_data.h"
#include "game/core/physics_layers.h"
#include "game/core/script_localization.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/enemies/enemy_damage_script.h"
#include "game/enemies/soldier_parts.h"
#include "platform/sensor/range_sensor.h"

namespace game {
namespace {

// [s] from the start to the choice of target and opening state.
constexpr float kFindPlayerDelay = 2.0f;
// [s] of aiming before the first shot.
constexpr double kAimTime = 1.0;
// [s] after the aim the rifle may fire.
constexpr float kFirstShotDelay = 0.025f;
// [s] from death to DestroyEnemyAI, and from there to the object's removal: 9 s in all.
constexpr float kDestroyEnemyAIDelay = 3.0f;
constexpr float kDestroyDelay = 6.0f;
// [s] from a hit in Sniper mode to the alert it raises.
constexpr float kHitAlertDelay = 1.0f;
// [N] the push a dying soldier's first rigid body gets.
constexpr engine::Vec3 kDeathPush{50.0f, 50.0f, 50.0f};

// The hit box of `hit`'s object, or nullptr.
EnemyDamageScript* HitBoxOf(const engine::Collider* hit) {
  // Only the struck object itself is searched, not its parents, so a collider without its own
  // EnemyDamageScript counts as no hit.
  return hit != nullptr ? hit->gameObject().GetComponent<EnemyDamageScript>() : nullptr;
}

template <class T>
void Collect(const engine::GameObject& root, std::vector<engine::Ref<T>>& out) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found);
  // Replaces the old contents, so collecting twice does not double the entries.
  out.assign(found.begin(), found.end());
}

// Sets the root in any case. With includeInactive false, an inactive child is skipped together
// with everything below it, even descendants that are themselves active.
void SetLayer(engine::GameObject& go, int layer, bool includeInactive) {
  go.layer = layer;
  for (engine::Transform* child : go.transform().Children()) {
    engine::GameObject& descendant = child->Owner();
    if (includeInactive || descendant.activeSelf()) SetLayer(descendant, layer, includeInactive);
  }
}

}  // namespace

void EnemyAI::OnEnable() {
  GameController::gamePaused.Subscribe(this, &EnemyAI::OnPause);
  GameController::gameResumed.Subscribe(this, &EnemyAI::OnResume);
}

void EnemyAI::OnDisable() {
  // The events outlive the soldier, so each subscription made in OnEnable has to be taken back
  // here with the same method.
  GameController::gamePaused.Unsubscribe(this, &EnemyAI::OnPause);
  GameController::gameResumed.Unsubscribe(this, &EnemyAI::OnResume);
}

void EnemyAI::Start() {
  _navMeshAgent = TakeSoldierParts(*this, Animator);
  // Without an agent none of the behaviours is set up and FindPlayer is not scheduled, so the
  // soldier never gets an opening state.
  if (_navMeshAgent == nullptr) return;
  engine::Animator* anim = Animator.Get();

  const bool sniper = ApplicationController::SelectedControlType == ControlType::Sniper;
  if (engine::SphereCollider* nearMiss = _sphereCollider.Get()) {
    // The near-miss sphere works in Sniper mode only; in the other modes it is switched off so
    // that it does not take part in collisions.
    nearMiss->enabled(sniper);
    if (sniper) {
      nearMiss->isTrigger(true);
      nearMiss->radius(EnemyDetectRadius);
    }
  }
  // The hashes have to be ready before a behaviour sets its first animator parameter.
  AnimatorStringToHash();

  idleBehaviour.Initialize(this, _navMeshAgent, anim);
  sitbehaviour.Initialize(this, _navMeshAgent, anim);
  EnemySalute.Initialize(this, _navMeshAgent, anim);
  patrolBehaviour.Initialize(this, _navMeshAgent, anim);
  scarredBehaviour.Initialize(this, _navMeshAgent, anim);
  runBehavior.Initialize(this, _navMeshAgent, anim);
  shootBehavior.Initialize(this, _navMeshAgent, anim);
  weaponIk.Initialize(this, anim);  // aims the fire point
  weaponIk.SetBones();
  healthBehavior.Initialize(this, _navMeshAgent, anim);

  // Sniper levels have no registry; chasers and followers then go by their sensors alone.
  droneEnemyAiManagerInstance = sniper ? nullptr : DroneEnemyAIManager::Instance();
  EnemyChase.Initialize(this, _navMeshAgent, anim, droneEnemyAiManagerInstance.Get());
  FollowPlayer.Initialize(this, _navMeshAgent, anim, droneEnemyAiManagerInstance.Get());

  healthBehavior.DeActivateRagDoll();
  // In Sniper mode the soldier keeps the tag, layer and sensor mask it was set up with.
  if (!sniper) JoinSide();
  Invoke("FindPlayer", kFindPlayerDelay);
}

void EnemyAI::JoinSide() {
  engine::GameObject& self = gameObject();
  // DroneEnemyAIManager::FindEnemies fills its two lists by these tags, so a soldier that has not
  // joined its side by then is missed or listed by its old tag.
  self.SetTag(IsFriendlyAI ? ScriptLocalization::FriendlyAITag : ScriptLocalization::EnemyTag);
  SetLayer(self, IsFriendlyAI ? kFriendlyAILayer : kEnemyAILayer, false);
  if (platform::RangeSensor* sensor = _detectionSensor.Get()) {
    // The sensor looks only at the other side's layer: a friendly soldier detects EnemyAI, an
    // enemy FriendlyAI.
    sensor->DetectsOnLayers = engine::LayerMask::GetMask({IsFriendlyAI ? "EnemyAI" : "FriendlyAI"});
  }
}

void EnemyAI::FixedUpdate() {
  if (IsHalted(GameController::gameStatus()) || healthBehavior.currentHealth <= 0.0f) return;
  const engine::Animator* anim = Animator.Get();
  if (anim == nullptr) return;
  // A hit freezes the soldier's decisions for as long as the hit-reaction clip plays.
  if (anim->GetCurrentAnimatorStateInfo(0).IsName(HitAnimationName)) return;
  // An empty or destroyed target ends the shooting. SetState below then already runs the idle step
  // in this same update.
  if (!target && _aiBehavior == AiBehavior::Shoot) aiBehavior(AiBehavior::Idle);
  SetState();
}

void EnemyAI::LateUpdate() {
  // The same halt and health tests as in FixedUpdate keep the aim from bending the pose of a
  // paused or dead soldier.
  if (!IsFire || IsHalted(GameController::gameStatus()) || healthBehavior.currentHealth <= 0.0f) return;
  weaponIk.SetAimToPlayer();
}

void EnemyAI::aiBehavior(AiBehavior value) {
  // Callers may ask for the current state again and again; only a real change is logged. The
  // setter merely records the state, and its behaviour runs at the next SetState unless the caller
  // runs it directly.
  if (value == _aiBehavior) return;
  LogStateChange(*this, ToString(_aiBehavior), ToString(value));
  _aiBehavior = value;
}

void EnemyAI::FindPlayer() {
  const ControlType mode = ApplicationController::SelectedControlType;
  // Soldiers without a level record count as rifle soldiers.
  const Enemies* record = enemiesData.Get();
  const bool rocketSoldier = record != nullptr && record->EnemySoldierType == EnemySoldierType::RpgSoldier;
  const engine::World& world = gameObject().world();
  // Outside Tank and Drone modes, and for a rocket soldier in any mode, the player is looked up
  // and becomes the target. A rifle soldier in Tank mode keeps the target it has, and so does one
  // in Drone mode, unless it is an enemy that starts in Shoot.
  if ((mode != ControlType::Tank && mode != ControlType::Drone) || rocketSoldier) {
    player = world.FindWithTag(ScriptLocalization::PlayerTag);
    // A follower gets the player in the player field only; its target stays as it was.
    if (customState != CustomStartState::FollowPlayer) target = player;
  } else if (mode == ControlType::Drone && !IsFriendlyAI && customState == CustomStartState::Shoot) {
    target = world.FindWithTag(ScriptLocalization::PlayerTag);
  }
  weaponIk.targetTransform = target;
  // Comes after the choice of target, because a Shoot start without one would be put back to Idle
  // by the next FixedUpdate.
  SetStageOnStart();
  // Each soldier plays its clips at its own pace, from three quarters to 1.2 times normal. The
  // value is kept because OnPause sets the animator's speed to 0 and OnResume needs something to
  // restore.
  animatorSpeed = engine::Random::Global().Range(0.75f, 1.2f);
  if (engine::Animator* anim = Animator.Get()) anim->speed(animatorSpeed);
}

void EnemyAI::SetStageOnStart() {
  // Each case records the state and runs its first step at once instead of waiting for the next
  // FixedUpdate. The four run variants share the state Run. A value without a case leaves the
  // state unchanged.
  switch (customState) {
    case CustomStartState::Idle:
      aiBehavior(AiBehavior::Idle);
      idleBehaviour.Idle();
      break;
    case CustomStartState::Patrolling:
      aiBehavior(AiBehavior::Patrolling);
      patrolBehaviour.Patrol();
      break;
    case CustomStartState::RunAndIdle:
    case CustomStartState::RunAndShoot:
    case CustomStartState::RunAndRun:
    case CustomStartState::RunAndSalute:
      aiBehavior(AiBehavior::Run);
      runBehavior.Run();
      break;
    case CustomStartState::Sit:
      aiBehavior(AiBehavior::Sit);
      sitbehaviour.Sit();
      break;
    case CustomStartState::Shoot:
      aiBehavior(AiBehavior::Shoot);
      shootBehavior.Fire();
      break;
    case CustomStartState::ChaseEnemy:
      aiBehavior(AiBehavior::ChaseEnemy);
      EnemyChase.FindTarget();
      break;
    case CustomStartState::FollowPlayer:
      aiBehavior(AiBehavior::FollowPlayer);
      FollowPlayer.FollowPlayer();
      break;
  }
}

void EnemyAI::SetState() {
  switch (_aiBehavior) {
    case AiBehavior::Patrolling: patrolBehaviour.Patrol(); break;
    case AiBehavior::Run: runBehavior.Run(); break;
    case AiBehavior::Scared: scarredBehaviour.Scared(); break;
    case AiBehavior::Aim: Aim(); break;
    case AiBehavior::Shoot: shootBehavior.Fire(); break;
    case AiBehavior::Sit: sitbehaviour.Sit(); break;
    case AiBehavior::Salute: EnemySalute.Salute(); break;
    case AiBehavior::ChaseEnemy: EnemyChase.FindTarget(); break;
    case AiBehavior::FollowPlayer: FollowPlayer.FollowPlayer(); break;
    // Serves Idle and whatever state has no case of its own; the recorded state is not altered.
    default: idleBehaviour.Idle(); break;
  }
}

void EnemyAI::Aim() {
  if (!target) return;
  _navMeshAgent->baseOffset = 0.0f;
  StartCoroutine(AimToFire());
}

engine::Routine EnemyAI::AimToFire() {
  _navMeshAgent->isStopped(true);
  // A trigger stays set until a transition uses it, so a leftover one could start locomotion in
  // the middle of the aim.
  if (engine::Animator* anim = Animator.Get()) anim->ResetTrigger(Locomotion);
  co_await engine::Wait(kAimTime);
  // Set before the switch to Shoot so that Fire meets the new time: an aim that ends at 12.0 s
  // allows the first shot at 12.025 s.
  shootBehavior.FireCountdown = static_cast<float>(engine::Time::time()) + kFirstShotDelay;
  aiBehavior(AiBehavior::Shoot);
}

void EnemyAI::OnRayCastAlertReceived() {
  // The alert of a hit comes a second after it: by then the soldier may be dead.
  if (healthBehavior.isDead) return;
  // A soldier already shooting is not pulled away by an alert, and IsHit is then left as it was.
  if (IsHalted(GameController::gameStatus()) || _aiBehavior == AiBehavior::Shoot) return;
  IsHit = true;
  switch (customHitState) {
    case CustomHitState::Scared: aiBehavior(AiBehavior::Scared); break;
    case CustomHitState::Idle: aiBehavior(AiBehavior::Idle); break;
    case CustomHitState::RunAndIdle:
    case CustomHitState::RunAndShoot:
    case CustomHitState::RunAndRun: aiBehavior(AiBehavior::Run); break;  // the run ends by customHitState
  }
}

void EnemyAI::OnPause() {
  if (engine::Animator* anim = Animator.Get()) anim->speed(0.0f);
  // OnEnable subscribes before Start has fetched the agent, so a pause can arrive while the
  // pointer is still null.
  if (_navMeshAgent != nullptr) _navMeshAgent->isStopped(true);
}

void EnemyAI::OnResume() {
  if (engine::Animator* anim = Animator.Get()) anim->speed(animatorSpeed);
  if (_navMeshAgent != nullptr) _navMeshAgent->isStopped(false);
}

void EnemyAI::OnRayCastDamageReceived(engine::Collider* hit) {
  const EnemyDamageScript* box = HitBoxOf(hit);
  if (box == nullptr) return;
  // Until healthBehavior is initialised the animator and the agent may be missing; this test also
  // covers the unchecked use of Animator below.
  if (!healthBehavior.Initialized()) {
    engine::Log::Warning("EnemyAI on '" + gameObject().name + "' was hit before it started; the hit is ignored");
    return;
  }
  Animator->SetTrigger(HitReaction);
  // A body part without a damage value costs no health, but the hit reaction has been triggered
  // all the same.
  if (const std::optional<float> damage = healthBehavior.PartDamage(box->bodypart)) healthBehavior.Damage(*damage);
  if (ApplicationController::SelectedControlType == ControlType::Sniper) {
    Invoke("OnRayCastAlertReceived", kHitAlertDelay);
  }
}

// Foretells the health a hit would leave, without taking anything off: at 100 health and 80 for
// the struck part it returns 20, and the result can be negative. A missing hit box, a soldier not
// yet initialised and a part without a damage value all return 0. The hit reaction is triggered
// although no health is lost.
float EnemyAI::CaculateHealth(const engine::RaycastHit& hit) {
  const EnemyDamageScript* box = HitBoxOf(hit.collider);
  if (box == nullptr || !healthBehavior.Initialized()) return 0.0f;
  Animator->SetTrigger(HitReaction);
  const std::optional<float> damage = healthBehavior.PartDamage(box->bodypart);
  return damage ? healthBehavior.currentHealth - *damage : 0.0f;
}

void EnemyAI::AddRagdollItems() {
  const engine::GameObject& self = gameObject();
  Collect(self, healthBehavior.rb);
  Collect(self, healthBehavior.colliders);
  Collect(self, healthBehavior.EnemyDamageScripts);
}

void EnemyAI::OnDeath() {
  engine::GameObject& self = gameObject();
  // Opponents' sensors look on the two sides' layers only: the dead are no longer seen.
  SetLayerRecursively(self, 0);
  // Without its side's tag the body is not collected again by a later FindEnemies.
  self.SetTag(ScriptLocalization::UntaggedTag);
  if (engine::Rigidbody* body = self.GetComponentInChildren<engine::Rigidbody>()) body->AddForce(kDeathPush);
  Invoke("DestroyEnemyAI", kDestroyEnemyAIDelay);
  // The kill is counted at once, while the body stays in the scene until the delayed removal.
  if (GameplayController* gameplay = GameplayController::instance()) gameplay->EnemyKilled();
}

void EnemyAI::CheckPrioritykill() {
  // killReported also carries the object; the second event has only the identity.
  EnemyManager::killReported.Raise(&gameObject(), EnemyID, Countable);
  EnemyManager::CheckPrioritykillDelegates.Raise(EnemyID, Countable);
}

void EnemyAI::RemoveFromList() {
  // Empty in Sniper mode, where there is nothing to leave. IsFriendlyAI picks the list, so it must
  // still have the value that JoinSide turned into a tag.
  if (DroneEnemyAIManager* registry = droneEnemyAiManagerInstance.Get()) registry->Remove(gameObject(), IsFriendlyAI);
}

void EnemyAI::DestroyEnemyAI() { engine::Destroy(gameObject(), kDestroyDelay); }

// Unlike JoinSide, this reaches inactive children too, so a part switched on after death does not
// show up on the old layer.
void EnemyAI::SetLayerRecursively(engine::GameObject& go, int layerNumber) { SetLayer(go, layerNumber, true); }

// Inside this class the plain name Animator means the member, so the using declaration is needed
// to reach the type's static function.
void EnemyAI::AnimatorStringToHash() {
  using engine::Animator;
  Blend = Animator::StringToHash(ScriptLocalization::Blend);
  Locomotion = Animator::StringToHash(ScriptLocalization::Locomotion);
  Sit = Animator::StringToHash(ScriptLocalization::Sit);
  Salute = Animator::StringToHash(ScriptLocalization::Salute);
  Scared = Animator::StringToHash(ScriptLocalization::Scared);
  AimAnim = Animator::StringToHash(ScriptLocalization::Aim);
  Shoot = Animator::StringToHash(ScriptLocalization::Shoot);
  Reload = Animator::StringToHash(ScriptLocalization::Reload);
  HitReaction = Animator::StringToHash(ScriptLocalization::HitReaction);
  Death = Animator::StringToHash(ScriptLocalization::Death);
  AlertMirror = Animator::StringToHash(ScriptLocalization::AlertMirror);
}

engine::GameObject* EnemyAI::SensorQuery() {
  platform::RangeSensor* sensor = _detectionSensor.Get();
  if (sensor == nullptr) return nullptr;
  // Written before each query, so a changed sensorRange takes effect at the next one.
  sensor->SensorRange = sensorRange;
  return sensor->GetNearestDetection();
}

bool EnemyAI::EngageNearest() {
  engine::GameObject* found = SensorQuery();
  // When nothing is detected, both the target and the state stay as they are.
  if (found == nullptr) return false;
  target = found;
  aiBehavior(AiBehavior::Shoot);
  return true;
}

void EnemyAI::TurnTowardTarget() {
  const engine::GameObject* aimed = target.Get();
  if (aimed == nullptr) return;
  engine::Transform& self = transform();
  const engine::Quat look = engine::LookRotation(aimed->transform().Position() - self.Position(), engine::kUp);
  // Turns by a share of the remaining angle, not at a fixed rate: with a step of 0.02 s, 90
  // degrees shrink by 1.8, the next step by a little less, so the turn slows as it nears the
  // target.
  self.SetRotation(engine::Slerp(self.Rotation(), look, engine::Time::deltaTime()));
}

const engine::MethodTable* EnemyAI::GetMethods() const {
  // Invoke finds FindPlayer, OnRayCastAlertReceived and DestroyEnemyAI by these strings, so each
  // must match the name used at its call.
  static const engine::MethodTable table = engine::MethodTable::Of<EnemyAI>({
      {"FindPlayer", &EnemyAI::FindPlayer},
      {"WeaponIkEnable", &EnemyAI::WeaponIkEnable},
      {"WeaponIkDisable", &EnemyAI::WeaponIkDisable},
      {"OnRayCastAlertReceived", &EnemyAI::OnRayCastAlertReceived},
      {"DestroyEnemyAI", &EnemyAI::DestroyEnemyAI},
  });
  return &table;
}

void EnemyAI::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "soldierType", soldierType);
  engine::Visit(v, "IsFriendlyAI", IsFriendlyAI);
  engine::Visit(v, "distanceFromTarget", distanceFromTarget);
  engine::Visit(v, "customState", customState);
  engine::Visit(v, "customHitState", customHitState);
  engine::Visit(v, "customAfterHitState", customAfterHitState);
  engine::Visit(v, "WeaponType", WeaponType);
  // Stored without the member's leading underscore. A visitor that writes the field goes past the
  // setter, so no state change is logged.
  engine::Visit(v, "aiBehavior", _aiBehavior);
  engine::Visit(v, "target", target);
  engine::Visit(v, "Animator", Animator);
  engine::Visit(v, "_sphereCollider", _sphereCollider);
  engine::Visit(v, "EnemyDetectRadius", EnemyDetectRadius);
  engine::Visit(v, "_detectionSensor", _detectionSensor);
  engine::Visit(v, "sensorRange", sensorRange);
  engine::Visit(v, "HitAnimationName", HitAnimationName);
  engine::Visit(v, "ScaredAnimationName", ScaredAnimationName);
  engine::Visit(v, "ReloadAnimationName", ReloadAnimationName);
  engine::Visit(v, "ShootAnimationName", ShootAnimationName);
  engine::Visit(v, "patrolBehaviour", patrolBehaviour);
  engine::Visit(v, "runBehavior", runBehavior);
  engine::Visit(v, "shootBehavior", shootBehavior);
  engine::Visit(v, "weaponIk", weaponIk);
  engine::Visit(v, "soundSfxBehaviour", soundSfxBehaviour);
  engine::Visit(v, "healthBehavior", healthBehavior);
  engine::Visit(v, "IsFire", IsFire);
  engine::Visit(v, "isMoveOnWayPoints", isMoveOnWayPoints);
  engine::Visit(v, "Countable", Countable);
  engine::Visit(v, "PriorityActionCam", PriorityActionCam);
  engine::Visit(v, "EnemyID", EnemyID);
  engine::Visit(v, "enemiesData", enemiesData);
  engine::Visit(v, "player", player);
  engine::Visit(v, "animatorSpeed", animatorSpeed);
  engine::Visit(v, "IsHit", IsHit);
}

}  // namespace game
