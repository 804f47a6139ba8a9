/*
 * Moves a patrolling soldier from destination to destination with a pause in between, and looks
 * for opponents while it does so. Patrol runs one step: it sets up the agent and animator, then
 * either pushes the pause timer ahead while the soldier travels or, once the pause is over, lets
 * GoToNextPoint choose waypointPos and hand it to the agent. resetPath cuts the pause short.
 * Initialize has to come first, since the other methods use the links it stores.
 */
#include "game/enemies/patrol_behaviour.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/soldier_motion.h"

namespace game {

void PatrolBehaviour::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  // The field is both input and result: an authored 3.0 becomes a value from 2.0 to 4.0. A second
  // call would draw around the value already drawn, not the authored one.
  patrolSpeed = engine::Random::Global().Range(patrolSpeed - 1.0f, patrolSpeed + 1.0f);
}

void PatrolBehaviour::Patrol() {
  EnemyAI& soldier = *_stateManager;
  if (soldier.aiBehavior() != AiBehavior::Patrolling) return;
  engine::NavMeshAgent& agent = *_navAgent;
  agent.baseOffset = 0.0f;
  agent.speed = patrolSpeed;

  if (agent.hasPath()) {
    _animator->SetBool(soldier.Scared, false);
    _animator->SetTrigger(soldier.Locomotion);
    // Still cowering: neither walk nor look out this step.
    if (_animator->GetCurrentAnimatorStateInfo(0).IsName(soldier.ScaredAnimationName)) return;
    // Scared and Fire stop the agent, so a soldier coming back from them would keep its path but
    // stand still without this.
    agent.isStopped(false);
    blendSpeed = BlendToRemaining(soldier, *_animator, agent, 0.5f);
  }

  const float now = static_cast<float>(engine::Time::time());
  if (IsTravelling(agent, resetPath)) {
    // Each travelling step moves the timer ahead, so the pause counts from the last one: with
    // patrolDelay 3, travel ending at 12.0 s lets the next point be taken at 15.0 s.
    _globalDelayTimer = now + patrolDelay;
  } else if (!agent.hasPath() || IsStill(agent) || resetPath) {
    if (now >= _globalDelayTimer || resetPath) {
      GoToNextPoint();
    } else {
      blendSpeed = BlendToRemaining(soldier, *_animator, agent, 0.5f);
    }
  }
  GetNearest();
}

void PatrolBehaviour::GoToNextPoint() {
  const int count = static_cast<int>(patrolPath.size());
  if (randomposition) {
    waypointPos = SetNewRandomDestination();
  } else if (count > 0) {
    // With three points the pairs of current and next run 0/1, 1/2, 2/0. If the route shrinks to
    // two while next is 2, the walk starts again at 0/1. A single point gives 0/0.
    _currentWayPoint = _nextWayPoint < count ? _nextWayPoint : 0;  // the route may have shrunk
    _nextWayPoint = _currentWayPoint + 1 < count ? _currentWayPoint + 1 : 0;
    // A point destroyed since keeps the last destination.
    if (engine::GameObject* point = patrolPath[static_cast<size_t>(_currentWayPoint)].Get()) {
      waypointPos = point->transform().Position();
    }
    LogRoutePoint();
  } else {
    // A pending resetPath stays set on this way out, because it is cleared only after a
    // destination has been given.
    return;  // neither route nor random points: the soldier stands
  }
  _navAgent->SetDestination(waypointPos);
  resetPath = false;
}

engine::Vec3 PatrolBehaviour::SetNewRandomDestination() {
  const engine::Vec3 origin = _stateManager->transform().Position();
  return RandomMeshPoint(origin, runRadiusMin, runRadiusMax).value_or(waypointPos);
}

void PatrolBehaviour::LogRoutePoint() const {
  char line[160];  // formatted in place: no allocation in a steady patrol
  // A long object name is cut off: snprintf writes at most 159 characters and the terminator.
  std::snprintf(line, sizeof line, "ai_patrol %s: point %d", _stateManager->gameObject().name.c_str(),
                _currentWayPoint);
  engine::Log::Info(line);
}

void PatrolBehaviour::GetNearest() { _stateManager->EngageNearest(); }

void PatrolBehaviour::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "patrolPath", patrolPath);
  engine::Visit(v, "patrolDelay", patrolDelay);
  engine::Visit(v, "blendSpeed", blendSpeed);
  engine::Visit(v, "patrolSpeed", patrolSpeed);
  engine::Visit(v, "resetPath", resetPath);
  engine::Visit(v, "randomposition", randomposition);
  engine::Visit(v, "runRadiusMin", runRadiusMin);
  engine::Visit(v, "runRadiusMax", runRadiusMax);
  engine::Visit(v, "waypointPos", waypointPos);
  engine::Visit(v, "_globalDelayTimer", _globalDelayTimer);
  engine::Visit(v, "_currentWayPoint", _currentWayPoint);
  engine::Visit(v, "_nextWayPoint", _nextWayPoint);
}

}  // namespace game
