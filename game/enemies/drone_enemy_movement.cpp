#include "game/enemies/drone_enemy_movement.h"

#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/drone_enemy_ai.h"
#include "game/enemies/soldier_motion.h"

namespace game {
namespace {

// [m] from the run's last point within which the run ends.
constexpr float kRunEndDistance = 2.0f;

// "Blend" moves `share` (clamped to [0, 1]) of the way from its value to `target`.
void EaseBlend(const DroneEnemyAI& soldier, engine::Animator& animator, float target, float share) {
  const float current = animator.GetFloat(soldier.blend);
  animator.SetFloat(soldier.blend, current + (target - current) * engine::Clamp01(share));
}

// Lets the agent walk its path and plays locomotion, easing "Blend" toward `blend`.
void WalkOn(const DroneEnemyAI& soldier, engine::Animator& animator, engine::NavMeshAgent& agent, float blend) {
  if (!agent.hasPath()) return;
  agent.isStopped(false);
  animator.SetTrigger(soldier.locomotion);
  EaseBlend(soldier, animator, blend, engine::Time::deltaTime());
}

// On its way, or moving along a path it has.
bool StillGoing(const engine::NavMeshAgent& agent, bool resetPath) {
  return IsTravelling(agent, resetPath) || (agent.hasPath() && !IsStill(agent) && !resetPath);
}

// Sends the agent to `point`, when it still exists.
void GoTo(engine::NavMeshAgent& agent, const engine::Ref<engine::GameObject>& point) {
  if (const engine::GameObject* target = point.Get()) agent.SetDestination(target->transform().Position());
}

}  // namespace

void DroneEnemyIdleBehaviour::Idle() {
  _navAgent->isStopped(true);
  _animator->SetTrigger(_stateManager->locomotion);
  EaseBlend(*_stateManager, *_animator, 0.0f, engine::Time::deltaTime() * blendSpeed);
  _animator->applyRootMotion = false;
}

void DroneEnemyPatrolBehaviour::Patrol() {
  DroneEnemyAI& soldier = *_stateManager;
  if (soldier.aiBehavior() != DroneEnemyAi_Behavior::Patrolling || PatrolPath.empty()) return;
  engine::NavMeshAgent& agent = *_navAgent;
  agent.speed = patrolSpeed;
  WalkOn(soldier, *_animator, agent, 0.5f);
  if (StillGoing(agent, resetPath)) return;
  // The pause counter is never reset: one pause in the soldier's life, before its first leg.
  if (soldier._globalDelayTimer < PatrolDelay && !resetPath) {
    soldier._globalDelayTimer += engine::Time::deltaTime();
    _animator->SetFloat(soldier.blend, 0.0f);
    return;
  }
  const int count = static_cast<int>(PatrolPath.size());
  currentWaypoint = nextWaypoint < count ? nextWaypoint : 0;  // the route may have shrunk
  GoTo(agent, PatrolPath[static_cast<size_t>(currentWaypoint)]);
  resetPath = false;
  nextWaypoint = currentWaypoint + 1 < count ? currentWaypoint + 1 : 0;
}

void DroneEnemyRunBehavior::Run() {
  DroneEnemyAI& soldier = *_stateManager;
  if (soldier.aiBehavior() != DroneEnemyAi_Behavior::Run || RunPath.empty()) return;
  engine::NavMeshAgent& agent = *_navAgent;
  agent.speed = runSpeed;
  WalkOn(soldier, *_animator, agent, 1.0f);
  if (StillGoing(agent, resetPath)) return;
  const int last = static_cast<int>(RunPath.size()) - 1;
  currentWaypoint = nextWaypoint <= last ? nextWaypoint : last;
  GoTo(agent, RunPath[static_cast<size_t>(currentWaypoint)]);
  if (nextWaypoint < last) {
    nextWaypoint += 1;
  } else if (const engine::GameObject* end = RunPath[static_cast<size_t>(last)].Get();
             end != nullptr &&
             engine::Length(soldier.transform().Position() - end->transform().Position()) <= kRunEndDistance) {
    soldier.aiBehavior(DroneEnemyAi_Behavior::Idle);
  }
  resetPath = false;
}

void DroneEnemyScarredBehaviour::Scared() {
  _navAgent->isStopped(true);
  _animator->SetBool(_stateManager->_scared, true);
}

void DroneEnemyPatrolBehaviour::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "PatrolPath", PatrolPath);
  engine::Visit(v, "PatrolDelay", PatrolDelay);
  engine::Visit(v, "patrolSpeed", patrolSpeed);
  engine::Visit(v, "resetPath", resetPath);
  engine::Visit(v, "currentWaypoint", currentWaypoint);
  engine::Visit(v, "nextWaypoint", nextWaypoint);
}

void DroneEnemyRunBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "RunPath", RunPath);
  engine::Visit(v, "RunDelay", RunDelay);
  engine::Visit(v, "runSpeed", runSpeed);
  engine::Visit(v, "resetPath", resetPath);
  engine::Visit(v, "currentWaypoint", currentWaypoint);
  engine::Visit(v, "nextWaypoint", nextWaypoint);
}

}  // namespace game
