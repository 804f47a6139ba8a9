/*
 * Drives a running soldier toward run points, a random point or its target, and picks the state
 * that follows the run. Run handles one step in two halves: while the agent travels, it renews the
 * pause timer and tests for arrival; otherwise it waits out the pause and gives the agent a new
 * destination. Arrival goes through EndRun, which chooses by IsHit between the two sets of
 * follow-up states. A follow-up of "another lap" leaves the state at Run and only sets the next
 * index back to 0.
 */
#include "game/enemies/run_behavior.h"

#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/soldier_motion.h"

namespace game {
namespace {

// [m] how near a run point (or a random destination) counts as reached.
constexpr float kPointReach = 1.2f;
// Both reaches are compared with a strict less-than, so a soldier exactly 2.0 m away has not
// arrived yet.
constexpr float kRandomReach = 2.0f;

}  // namespace

void RunBehavior::Initialize(EnemyAI* mgr, engine::NavMeshAgent* nav, engine::Animator* anim) {
  SoldierLinks::Initialize(mgr, nav, anim);
  // Overwrites the authored speed with the drawn one, 5.0 becoming 4.0 to 6.0, so it should run
  // once per soldier.
  runSpeed = engine::Random::Global().Range(runSpeed - 1.0f, runSpeed + 1.0f);
}

engine::GameObject* RunBehavior::RunPoint(int index) const {
  // An empty runPath fails this test for every index, so callers need only check for nullptr.
  if (index < 0 || index >= static_cast<int>(runPath.size())) return nullptr;
  return runPath[static_cast<size_t>(index)].Get();
}

void RunBehavior::Run() {
  EnemyAI& soldier = *_stateManager;
  if (soldier.aiBehavior() != AiBehavior::Run) return;
  engine::NavMeshAgent& agent = *_navAgent;
  agent.baseOffset = 0.0f;
  agent.speed = runSpeed;
  // Scared switches root motion off, so running has to switch it on again.
  _animator->applyRootMotion = true;
  if (agent.hasPath()) blendSpeed = MoveOn(soldier, *_animator, agent, 1.0f);

  const engine::Vec3 position = soldier.transform().Position();
  const float now = static_cast<float>(engine::Time::time());
  if (IsTravelling(agent, resetPath)) {
    _globalDelayTimer = now + runDelay;
    // A chase leaves before the arrival tests, so coming near a point never ends it through
    // EndRun.
    if (isChase) return;
    if (!randomposition) {
      // Only the point being headed for counts.
      const engine::GameObject* point = RunPoint(_currentWayPoint);
      if (point != nullptr && engine::Distance(position, point->transform().Position()) < kPointReach) EndRun();
    } else if (engine::Distance(position, getRandomPos) < kRandomReach) {
      EndRun();
      // Makes the next random run draw a new point instead of returning to this one.
      hasRandomPosition = false;
    }
    return;
  }

  // Arrived, or the path is partial, invalid or stale, or a reset was asked for.
  if (randomposition && !isChase && agent.pathStatus() != engine::NavMeshPathStatus::PathComplete) {
    // A random destination without a complete path is replaced at once, without waiting for
    // runDelay. The flag stays false, so the selection further down draws a point of its own when
    // the pause is over.
    hasRandomPosition = false;
    getRandomPos = SetNewRandomDestination();
    agent.SetDestination(getRandomPos);
  }
  // The agent still has a path and is moving along it, so it is left alone unless a reset was
  // asked for.
  if (agent.hasPath() && !IsStill(agent) && !resetPath) return;
  // The pause includes its last instant: with the timer at 15.0, a step at exactly 15.0 still
  // waits. resetPath skips it.
  if (now <= _globalDelayTimer && !resetPath) {
    blendSpeed = BlendToRemaining(soldier, *_animator, agent, 1.0f);
    return;
  }
  _currentWayPoint = _nextWayPoint;
  if (isChase) {
    if (engine::GameObject* chased = soldier.target.Get()) {
      // The agent gets the target's position at this moment; the target's later movement counts
      // only when a destination is next chosen.
      agent.SetDestination(chased->transform().Position());
    } else {
      soldier.aiBehavior(AiBehavior::Idle);
    }
  } else if (randomposition) {
    if (!hasRandomPosition) {
      getRandomPos = SetNewRandomDestination();
      hasRandomPosition = true;
    }
    agent.SetDestination(getRandomPos);
  } else if (const engine::GameObject* point = RunPoint(_currentWayPoint)) {
    const engine::Vec3 at = point->transform().Position();
    agent.SetDestination(at);
    const int last = static_cast<int>(runPath.size()) - 1;
    // The index moves on only when the soldier already stands at the point just chosen. With three
    // points and next at 0, a soldier 1.0 m from point 0 gets next 1, while one 5 m away keeps 0.
    // It stops at the last index, 2, instead of wrapping round.
    if (_nextWayPoint != last && engine::Distance(position, at) < kPointReach) _nextWayPoint += 1;
  }
  resetPath = false;
}

engine::Vec3 RunBehavior::SetNewRandomDestination() {
  const engine::Vec3 origin = _stateManager->transform().Position();
  const std::optional<engine::Vec3> found = RandomMeshPoint(origin, runRadiusMin, runRadiusMax);
  // Only x and z come from the mesh: a soldier at height 2 with a found point (5, 0.3, 9) gets (5,
  // 2, 9).
  return found ? engine::Vec3(found->x, origin.y, found->z) : getRandomPos;
}

void RunBehavior::EndRun() {
  if (_stateManager->IsHit) {
    SetStateAfterRunOnHit();
  } else {
    SetStateAfterRunOnstart();
  }
}

void RunBehavior::SetStateAfterRunOnHit() {
  EnemyAI& soldier = *_stateManager;
  // There is no default, so a value not listed leaves both the state and the indices as they are.
  switch (soldier.customHitState) {
    case CustomHitState::Scared:
    case CustomHitState::RunAndShoot:  // the scared pause leads on by customAfterHitState
      soldier.aiBehavior(AiBehavior::Scared);
      break;
    case CustomHitState::Idle:
    case CustomHitState::RunAndIdle: soldier.aiBehavior(AiBehavior::Idle); break;
    case CustomHitState::RunAndRun:
      _nextWayPoint = 0;  // another lap
      break;
  }
}

void RunBehavior::SetStateAfterRunOnstart() {
  EnemyAI& soldier = *_stateManager;
  switch (soldier.customState) {
    case CustomStartState::RunAndIdle: soldier.aiBehavior(AiBehavior::Idle); break;
    // As after a hit, shooting is reached by way of Scared rather than entered directly.
    case CustomStartState::RunAndShoot: soldier.aiBehavior(AiBehavior::Scared); break;
    case CustomStartState::RunAndSalute: soldier.aiBehavior(AiBehavior::Salute); break;
    case CustomStartState::Shoot: soldier.aiBehavior(AiBehavior::Shoot); break;
    default:
      _nextWayPoint = 0;  // another lap
      break;
  }
}

void RunBehavior::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "runPath", runPath);
  engine::Visit(v, "runSpeed", runSpeed);
  engine::Visit(v, "blendSpeed", blendSpeed);
  engine::Visit(v, "runDelay", runDelay);
  engine::Visit(v, "resetPath", resetPath);
  engine::Visit(v, "randomposition", randomposition);
  engine::Visit(v, "runRadiusMin", runRadiusMin);
  engine::Visit(v, "runRadiusMax", runRadiusMax);
  engine::Visit(v, "_globalDelayTimer", _globalDelayTimer);
  engine::Visit(v, "_currentWayPoint", _currentWayPoint);
  engine::Visit(v, "_nextWayPoint", _nextWayPoint);
  engine::Visit(v, "getRandomPos", getRandomPos);
  engine::Visit(v, "hasRandomPosition", hasRandomPosition);
  engine::Visit(v, "isChase", isChase);
}

}  // namespace game
