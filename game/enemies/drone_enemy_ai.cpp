/*
 * Runs a soldier's state machine. Start connects the parts and behaviours and enters the opening
 * state; after that each physics step starts the timed routines of Aim and Scared and then runs
 * the behaviour of the current state. A hit or an alert sets the state to Aim, and a routine
 * started there moves it on to Shoot after the cower time. Damage goes to healthBehavior, and once
 * its health is at or below zero the steps do nothing more. The game's pause, start and resume
 * events halt and release the agent and the animator.
 */
#include "game/enemies/drone_enemy_ai.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_controller.h"
#include "game/core/script_localization.h"
#include "game/enemies/enemy_damage_script.h"
#include "game/enemies/soldier_parts.h"

namespace game {
namespace {

// The cast turns a negative number into a huge index, so one bounds check covers both ends.
const char* ToString(DroneEnemyAi_Behavior state) {
  const auto index = static_cast<size_t>(state);
  const auto& names = engine::EnumNames<DroneEnemyAi_Behavior>::names;
  return index < std::size(names) ? names[index].data() : "?";
}

}  // namespace

DroneEnemyAI::DroneEnemyAI() {
  using engine::Animator;
  blend = Animator::StringToHash(ScriptLocalization::Blend);
  locomotion = Animator::StringToHash(ScriptLocalization::Locomotion);
  _scared = Animator::StringToHash(ScriptLocalization::Scared);
  _aim = Animator::StringToHash(ScriptLocalization::Aim);
  _shoot = Animator::StringToHash(ScriptLocalization::Shoot);
  _reload = Animator::StringToHash(ScriptLocalization::Reload);
  _hitReaction = Animator::StringToHash(ScriptLocalization::HitReaction);
  _death = Animator::StringToHash(ScriptLocalization::Death);
}

// Each subscription has its counterpart in OnDisable. Start and resume share a handler because
// both just set the agent and the animator going.
void DroneEnemyAI::OnEnable() {
  GameController::gamePaused.Subscribe(this, &DroneEnemyAI::OnGamePaused);
  GameController::gameStarted.Subscribe(this, &DroneEnemyAI::OnGameGoesOn);
  GameController::gameResumed.Subscribe(this, &DroneEnemyAI::OnGameGoesOn);
}

void DroneEnemyAI::OnDisable() {
  GameController::gamePaused.Unsubscribe(this, &DroneEnemyAI::OnGamePaused);
  GameController::gameStarted.Unsubscribe(this, &DroneEnemyAI::OnGameGoesOn);
  GameController::gameResumed.Unsubscribe(this, &DroneEnemyAI::OnGameGoesOn);
}

void DroneEnemyAI::Start() {
  _navMeshAgent = TakeSoldierParts(*this, _animator);
  // Apart from weaponIk, each behaviour initialized below is handed the agent, so the set-up ends
  // here without one.
  if (_navMeshAgent == nullptr) return;
  engine::GameObject& self = gameObject();
  engine::Animator* anim = _animator.Get();
  _sphereCollider = self.GetComponent<engine::SphereCollider>();
  if (engine::SphereCollider* sphere = _sphereCollider.Get()) {
    sphere->isTrigger(true);
    sphere->radius(kTriggerRadius);
  }

  idleBehaviour.Initialize(this, _navMeshAgent, anim);
  patrolBehaviour.Initialize(this, _navMeshAgent, anim);
  scarredBehaviour.Initialize(this, _navMeshAgent, anim);
  runBehavior.Initialize(this, _navMeshAgent, anim);
  shootBehavior.Initialize(this, _navMeshAgent, anim);
  // The shoot behaviour keeps a target of its own, filled from the authored one at this point;
  // assigning `target` later does not update it. The magazine starts full.
  shootBehavior.target = target;
  shootBehavior.currentAmmo = shootBehavior.ammoInMag;
  weaponIk.Initialize(this, anim);
  weaponIk.SetTargetTransform(target.Get());
  weaponIk.SetAimTransform(shootBehavior.firepoint.Get());
  weaponIk.SetBones();
  healthBehavior.Initialize(this, _navMeshAgent, anim);

  std::vector<engine::Rigidbody*> bodies;
  self.GetComponentsInChildren(bodies);
  healthBehavior.rb.assign(bodies.begin(), bodies.end());
  healthBehavior.DeActivateRagdoll();
  // Comes last because the opening state's first action already uses the behaviours initialized
  // above.
  SetStageOnStart();
}

void DroneEnemyAI::aiBehavior(DroneEnemyAi_Behavior value) {
  // Setting the current state again changes and logs nothing, so the many overlapping routines can
  // repeat a change without filling the log.
  if (value == _aiBehavior) return;
  LogStateChange(*this, ToString(_aiBehavior), ToString(value));
  _aiBehavior = value;
}

// Tells BackFromScared where to return to. Unlike SetStageOnStart it does not look at the target:
// Shoot is returned even without one, and SetState then holds fire until there is a target.
DroneEnemyAi_Behavior DroneEnemyAI::OpeningState() const {
  switch (customState) {
    case DroneEnemyCustomState::Patrolling: return DroneEnemyAi_Behavior::Patrolling;
    case DroneEnemyCustomState::Shoot: return DroneEnemyAi_Behavior::Shoot;
    case DroneEnemyCustomState::Run: return DroneEnemyAi_Behavior::Run;
    default: return DroneEnemyAi_Behavior::Idle;
  }
}

void DroneEnemyAI::SetStageOnStart() {
  switch (customState) {
    case DroneEnemyCustomState::Idle:
      aiBehavior(DroneEnemyAi_Behavior::Idle);
      idleBehaviour.Idle();
      break;
    case DroneEnemyCustomState::Patrolling:
      aiBehavior(DroneEnemyAi_Behavior::Patrolling);
      patrolBehaviour.Patrol();
      break;
    case DroneEnemyCustomState::Shoot:
      if (!target) break;  // without a target the soldier stays as it is
      aiBehavior(DroneEnemyAi_Behavior::Shoot);
      shootBehavior.Fire();
      break;
    case DroneEnemyCustomState::Run:
      aiBehavior(DroneEnemyAi_Behavior::Run);
      runBehavior.Run();
      break;
  }
}

void DroneEnemyAI::FixedUpdate() {
  // Checked ahead of both steps, so a halted or dead soldier starts no further routines from here
  // and runs no behaviour.
  if (IsHalted(GameController::gameStatus()) || healthBehavior.currentHealth <= 0.0f) return;
  IdentifyStates();
  SetState();
}

void DroneEnemyAI::IdentifyStates() {
  // Started anew on every step for as long as the state lasts: each later routine repeats the
  // change the first one made.
  if (_aiBehavior == DroneEnemyAi_Behavior::Aim) StartCoroutine(ScaredToAim());
  // The state changes only after the routine's wait, so SetState still runs the Scared behaviour
  // in this step.
  if (_aiBehavior == DroneEnemyAi_Behavior::Scared) StartCoroutine(BackFromScared());
}

void DroneEnemyAI::SetState() {
  switch (_aiBehavior) {
    case DroneEnemyAi_Behavior::Patrolling: patrolBehaviour.Patrol(); break;
    case DroneEnemyAi_Behavior::Run: runBehavior.Run(); break;
    case DroneEnemyAi_Behavior::Scared: scarredBehaviour.Scared(); break;
    case DroneEnemyAi_Behavior::Aim: Aim(); break;
    case DroneEnemyAi_Behavior::Shoot:
      if (target) shootBehavior.Fire();
      break;
    // Idle also serves any state number without a case of its own.
    default: idleBehaviour.Idle(); break;
  }
}

void DroneEnemyAI::Aim() {
  // With a target this adds to the routine IdentifyStates has started in the same step; both end
  // in Shoot. Without one, the routine from IdentifyStates alone still takes the soldier out of
  // Aim.
  if (target) StartCoroutine(ScaredToAim());
}

// Halts the agent and takes the scared pose at once, then changes the state when the wait is over:
// a soldier in Shoot that is first hit at 10 s goes to Aim and is back in Shoot at about 15 s.
engine::Routine DroneEnemyAI::ScaredToAim() {
  _navMeshAgent->isStopped(true);
  _animator->SetBool(_scared, true);
  // Takes back a locomotion trigger that has not been used yet, as it could pull the animation out
  // of the scared pose.
  _animator->ResetTrigger(locomotion);
  co_await engine::Wait(kCowerTime);
  aiBehavior(DroneEnemyAi_Behavior::Shoot);
  _animator->SetBool(_scared, false);
  co_await engine::Wait(kRoutineTail);
}

// Waits before it changes anything, then resumes the configured behaviour: with customState Run, a
// soldier scared at 10 s runs again at about 15 s.
engine::Routine DroneEnemyAI::BackFromScared() {
  co_await engine::Wait(kCowerTime);
  aiBehavior(OpeningState());
  _animator->SetTrigger(locomotion);
  _animator->SetBool(_scared, false);
  co_await engine::Wait(kRoutineTail);
}

void DroneEnemyAI::OnRaycastDamageReceived(const engine::RaycastHit& hit) {
  // Drone-level soldiers mark their body parts with the soldiers' hit-box script.
  const auto* part = hit.collider != nullptr ? hit.collider->gameObject().GetComponent<EnemyDamageScript>() : nullptr;
  // A set _stateManager serves as the sign that Start has done its set-up, as in DamageFromTank;
  // the animator is used below without a check of its own.
  if (part == nullptr || !healthBehavior._stateManager) return;
  _animator->SetTrigger(_hitReaction);
  using Part = EnemyDamageScript::Bodypart;
  // Both arms share one damage value and both legs another. A marker without a case here costs no
  // health, but the hit reaction and the change to Aim still happen.
  switch (part->bodypart) {
    case Part::Head: healthBehavior.Damage(static_cast<float>(healthBehavior.headDamage), hit); break;
    case Part::Body: healthBehavior.Damage(static_cast<float>(healthBehavior.bodyDamage), hit); break;
    case Part::RightArm:
    case Part::LeftArm: healthBehavior.Damage(static_cast<float>(healthBehavior.armDamage), hit); break;
    case Part::RightLeg:
    case Part::LeftLeg: healthBehavior.Damage(static_cast<float>(healthBehavior.legDamage), hit); break;
  }
  // A fatal hit sets Aim as well, but FixedUpdate does not act on it once the health is used up.
  aiBehavior(DroneEnemyAi_Behavior::Aim);
}

// Passes the damage on without setting a state or a hit reaction itself, unlike a raycast hit.
void DroneEnemyAI::DamageFromTank(int damage) {
  if (healthBehavior._stateManager == nullptr) return;  // not started: nothing to take it yet
  healthBehavior.DamageFromTank(damage);
}

void DroneEnemyAI::OnGamePaused() {
  if (_navMeshAgent != nullptr) _navMeshAgent->isStopped(true);
  // Speed 0 freezes the animation where it stands, so OnGameGoesOn lets it continue from the same
  // pose.
  if (engine::Animator* anim = _animator.Get()) anim->speed(0.0f);
}

void DroneEnemyAI::OnGameGoesOn() {
  // The agent is released whatever the state; for a living soldier in Aim, the next ScaredToAim
  // stops it again.
  if (_navMeshAgent != nullptr) _navMeshAgent->isStopped(false);
  if (engine::Animator* anim = _animator.Get()) anim->speed(1.0f);
}

const engine::MethodTable* DroneEnemyAI::GetMethods() const {
  // Built on the first call and shared by all soldiers. Methods are listed under the names they
  // are called by, so renaming an entry here would cut off whoever uses the old name.
  static const engine::MethodTable table = engine::MethodTable::Of<DroneEnemyAI>({
      {ScriptLocalization::DamageFromTank, &DroneEnemyAI::DamageFromTank},
      {"WeaponIkEnable", &DroneEnemyAI::WeaponIkEnable},
      {"OnRaycastAlertReceived", &DroneEnemyAI::OnRaycastAlertReceived},
  });
  return &table;
}

void DroneEnemyAI::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "customState", customState);
  // Visits the field directly and not through the setter, so a state that arrives this way is not
  // logged.
  engine::Visit(v, "aiBehavior", _aiBehavior);
  engine::Visit(v, "target", target);
  engine::Visit(v, "_animator", _animator);
  engine::Visit(v, "idleBehaviour", idleBehaviour);
  engine::Visit(v, "patrolBehaviour", patrolBehaviour);
  engine::Visit(v, "runBehavior", runBehavior);
  engine::Visit(v, "shootBehavior", shootBehavior);
  engine::Visit(v, "weaponIk", weaponIk);
  engine::Visit(v, "healthBehavior", healthBehavior);
  engine::Visit(v, "_globalDelayTimer", _globalDelayTimer);
  engine::Visit(v, "isFire", isFire);
}

}  // namespace game
