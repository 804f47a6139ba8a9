/*
 * Steers a vehicle's agent along a list of route points. Update first asks HasArrived, which on
 * arrival hands out the next point through SetWaypoints and SetTargetPos and ends that frame's
 * work; otherwise the wheels spin and a turn-about is begun, continued or ended. During a
 * turn-about the agent heads for d1 while the real goal waits in realDest, and isTurnRound tells
 * SetTargetPos which of the two destinations to write. Distances to turn points and angles off the
 * nose are measured in the x-z plane.
 */
#include "game/enemies/nav_mesh_vehicle_movement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/nav/nav_agent_type.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_query.h"
#include "engine/physics/rigidbody.h"
#include "game/core/controller_adjustment.h"
#include "game/core/game_controller.h"
#include "platform/hudmarkers/marker_element.h"

namespace game {
namespace {

// [m] how far from a turn point the mesh is searched for a place to drive to.
constexpr float kTurnPointSearch = 2.0f;
// A turn point counts as reached this many stopping distances away.
constexpr float kTurnPointReach = 1.2f;
// [m] below this remaining distance the wheels stand still.
constexpr float kWheelRest = 0.1f;

// Leaves y out, so a height difference between the vehicle's origin and a turn point on the mesh
// does not keep the point from counting as reached.
float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void NavMeshVehicleMovement::RegisterAgentType() {
  // A vehicle some 3 m wide and 2.5 m high that takes kerbs but no stairs.
  engine::NavAgentTypes::Global().Register(kAgentType,
                                           {.radius = 1.5f, .height = 2.5f, .maxClimb = 0.3f, .maxSlope = 30.0f});
}

void NavMeshVehicleMovement::OnEnable() {
  GameController::gamePaused.Subscribe(this, &NavMeshVehicleMovement::OnPause);
  GameController::gameResumed.Subscribe(this, &NavMeshVehicleMovement::OnResume);
}

void NavMeshVehicleMovement::OnDisable() {
  GameController::gamePaused.Unsubscribe(this, &NavMeshVehicleMovement::OnPause);
  GameController::gameResumed.Unsubscribe(this, &NavMeshVehicleMovement::OnResume);
}

void NavMeshVehicleMovement::Start() {
  _controllerAdjustment = ControllerAdjustment::instance();
  if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->speed = speed;
  setWayPoints();
}

void NavMeshVehicleMovement::setWayPoints() {
  const engine::GameObject* pack = WayPoint_Pack.Get();
  // A missing or childless pack leaves wayPoints untouched, so a list that was filled in
  // beforehand stays in use.
  if (pack == nullptr || pack->transform().Children().empty()) return;
  wayPoints.clear();
  for (engine::Transform* child : pack->transform().Children()) wayPoints.emplace_back(&child->Owner());
}

void NavMeshVehicleMovement::Update() {
  engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (IsHalted(GameController::gameStatus()) || agent == nullptr || !agent->isActiveAndEnabled() || !WayPoint_Pack)
    return;
  // HasArrived is more than a test: it can set a new destination and stop the agent. It is
  // therefore skipped when overrideMovementCtrl is off, and it still runs for an agent that is
  // already stopped.
  if (!overrideMovementCtrl || HasArrived() || agent->isStopped()) return;
  RotateWheels();

  if (DegreesOffNose(agent->destination()) > turnAngleThreshold && !isTurnRound) {
    // The goal has to be saved before a turn point overwrites the agent's destination, since
    // realDest is what the agent is sent back to at the end.
    realDest = agent->destination();
    isTurnRound = true;
    agent->autoBraking = false;
    engine::Log::Info("vehicle_turn_about " + gameObject().name + ": begins");
  }
  if (isTurnRound) {
    if (!hasSetTurnRoundDes) {
      d1 = FindTurnPoint(realDest);
      hasSetTurnRoundDes = true;
      agent->SetDestination(d1);
    }
    const bool stillBehind = DegreesOffNose(realDest) > turnAngleThreshold;
    // The reach is wider than the stopping distance, 2.4 m for one of 2 m, so that d1 is replaced
    // before HasArrived takes it for a route point and hands out the next. The new turn point is
    // worked out from the vehicle's new pose.
    if (FlatDistance(transform().Position(), d1) <= kTurnPointReach * agent->stoppingDistance && stillBehind) {
      d1 = FindTurnPoint(realDest);
      agent->SetDestination(d1);
    }
    // Exactly at the threshold neither this test nor stillBehind holds, so the agent keeps its
    // present turn point and the turn-about goes on.
    if (DegreesOffNose(realDest) < turnAngleThreshold) {
      agent->SetDestination(realDest);
      isTurnRound = false;
      hasSetTurnRoundDes = false;
      agent->autoBraking = true;
      engine::Log::Info("vehicle_turn_about " + gameObject().name + ": ends");
    }
  } else if (isPatrolling) {
    // The end of a turn-about switches braking on, so a patrolling vehicle has to switch it off
    // again here.
    agent->autoBraking = false;  // it rolls through its points
  }
}

bool NavMeshVehicleMovement::HasArrived() {
  const engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent == nullptr) return false;
  // A path still being worked out has no length to trust; read as infinitely far, it cannot pass
  // for an arrival and use up a route point.
  const float remaining = agent->pathPending() ? std::numeric_limits<float>::infinity() : agent->remainingDistance();
  if (remaining <= agent->stoppingDistance) {
    SetWaypoints();
    return true;
  }
  if (engine::Rigidbody* body = rig.Get()) body->isKinematic = true;
  return false;
}

void NavMeshVehicleMovement::SetWaypoints() {
  if (wayPoints.empty()) return;
  // An index outside the list, as when setWayPoints has built a shorter one, starts the route from
  // its first point.
  if (way < 0 || way >= static_cast<int>(wayPoints.size())) way = 0;
  if (const engine::GameObject* point = wayPoints[static_cast<size_t>(way)].Get()) {
    SetTargetPos(point->transform().Position());
  }
  // With three points `way` goes 0, 1, 2 and, when patrolling, back to 0. Otherwise it stays at 2,
  // so an arrival there sends the last point again, which lets SetTargetPos find the vehicle at
  // its goal and halt it.
  if (way < static_cast<int>(wayPoints.size()) - 1) {
    way += 1;
  } else if (isPatrolling) {
    way = 0;
  }
}

void NavMeshVehicleMovement::SetTargetPos(engine::Vec3 pos) {
  engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent == nullptr) return;
  if (isTurnRound) {
    realDest = pos;  // the turn-about finishes first
  } else {
    agent->SetDestination(pos);
  }
  // A pending path gives no distance to judge by, so the halt is left to a later call.
  if (agent->pathPending() || isPatrolling) return;
  const bool still = !agent->hasPath() || agent->velocity() == engine::Vec3(0.0f);
  if (agent->remainingDistance() <= agent->stoppingDistance && still && !agent->isStopped()) {
    agent->isStopped(true);
    engine::Log::Info("vehicle_halt " + gameObject().name + ": at its last point");
  }
}

void NavMeshVehicleMovement::RotateWheels() {
  const engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent == nullptr) return;
  const float remaining = agent->remainingDistance();
  // At a speed of 8 the wheels turn 8 degrees a frame with 20 m to go, 3 degrees with 3 m to go,
  // and not at all with 0.05 m left.
  if (remaining >= speed && agent->hasPath() && !agent->isStopped()) {
    tyreSpeed = speed;
  } else if (remaining > kWheelRest && !agent->isStopped()) {
    // A path being worked out or not found reads as infinitely far: the wheels still turn no
    // faster than the vehicle drives, and never by an infinite angle that ruins their pose.
    tyreSpeed = std::min(remaining, speed);
  } else {
    tyreSpeed = 0.0f;
  }
  for (const engine::Ref<engine::GameObject>& wheel : WheelsLeft) {
    if (engine::GameObject* w = wheel.Get()) w->transform().Rotate({-tyreSpeed, 0.0f, 0.0f});
  }
  for (const engine::Ref<engine::GameObject>& wheel : WheelsRight) {
    if (engine::GameObject* w = wheel.Get()) w->transform().Rotate({tyreSpeed, 0.0f, 0.0f});
  }
}

engine::Vec3 NavMeshVehicleMovement::FindTurnPoint(engine::Vec3 destination) const {
  const engine::Transform& t = transform();
  const engine::Vec3 p = t.Position();
  const engine::Vec3 forward = t.Forward();
  const engine::Vec3 right = t.Right();
  const float r = turnRadius;
  const float step = static_cast<float>(turnDegreeStepValue) * std::numbers::pi_v<float> / 180.0f;
  // The sign of a flat cross product: with the nose along +z this is destination.x - p.x, so a
  // negative value means left. A point straight behind gives 0 and takes the right-hand branch.
  const float side = (destination.x - p.x) * forward.z - (destination.z - p.z) * forward.x;
  engine::Vec3 point;
  if (side < 0.0f) {  // the destination lies to the left
    const float back = std::numbers::pi_v<float> - step;
    point = p - right * r - right * (r * std::cos(back)) + forward * (r * std::sin(back));
  } else {
    point = p + right * r + right * (r * std::cos(step)) + forward * (r * std::sin(step));
  }
  engine::NavMeshHit hit;
  const engine::NavMeshAgent* agent = navMeshAgent.Get();
  const engine::NavMeshQueryFilter filter{.agentType = agent != nullptr ? std::string_view(agent->agentType) : ""};
  // The search uses the vehicle's own agent type, because a spot that suits a narrower agent may
  // be out of its reach.
  if (engine::NavMeshQuery::SamplePosition(point, hit, kTurnPointSearch, filter)) return hit.position;
  return destination;
}

double NavMeshVehicleMovement::DegreesOffNose(engine::Vec3 point) const {
  const engine::Vec3 p = transform().Position();
  const engine::Vec3 f = transform().Forward();
  const double dx = point.x - p.x;
  const double dz = point.z - p.z;
  // `along` and `across` split the offset into a part on the nose axis and one to the side.
  // Dropping the sign of `across` makes left and right alike, so the result runs from 0 to 180: 3
  // m ahead and 3 m aside is 45, straight behind is 180.
  const double along = dx * f.x + dz * f.z;
  const double across = dx * f.z - dz * f.x;
  // As a fraction of half a turn first, so a point square to the side reads exactly 90.
  return std::atan2(std::abs(across), along) / std::numbers::pi * 180.0;
}

void NavMeshVehicleMovement::OnPause() {
  if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped(true);
}

void NavMeshVehicleMovement::OnResume() {
  if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped(false);
}

const engine::MethodTable* NavMeshVehicleMovement::GetMethods() const {
  // Built on the first call and shared by all vehicles; it holds member pointers and no object.
  static const engine::MethodTable table = engine::MethodTable::Of<NavMeshVehicleMovement>({
      {"setWayPoints", &NavMeshVehicleMovement::setWayPoints},
      {"SetWaypoints", &NavMeshVehicleMovement::SetWaypoints},
      {"OnPause", &NavMeshVehicleMovement::OnPause},
      {"OnResume", &NavMeshVehicleMovement::OnResume},
  });
  return &table;
}

void NavMeshVehicleMovement::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "navMeshAgent", navMeshAgent);
  engine::Visit(v, "EnemyID", EnemyID);
  engine::Visit(v, "Health", Health);
  engine::Visit(v, "Countable", Countable);
  engine::Visit(v, "markerElement", markerElement);
  engine::Visit(v, "rig", rig);
  engine::Visit(v, "WheelsLeft", WheelsLeft);
  engine::Visit(v, "WheelsRight", WheelsRight);
  engine::Visit(v, "overrideMovementCtrl", overrideMovementCtrl);
  // isTurnRound, hasSetTurnRoundDes, realDest and d1 together describe one turn-about, so a
  // visitor needs all four to see its state whole.
  engine::Visit(v, "isTurnRound", isTurnRound);
  engine::Visit(v, "hasSetTurnRoundDes", hasSetTurnRoundDes);
  engine::Visit(v, "turnRadius", turnRadius);
  engine::Visit(v, "turnDegreeStepValue", turnDegreeStepValue);
  engine::Visit(v, "turnAngleThreshold", turnAngleThreshold);
  engine::Visit(v, "speed", speed);
  engine::Visit(v, "WayPoint_Pack", WayPoint_Pack);
  engine::Visit(v, "wayPoints", wayPoints);
  engine::Visit(v, "isPatrolling", isPatrolling);
  engine::Visit(v, "IsFriendlyAI", IsFriendlyAI);
  engine::Visit(v, "_controllerAdjustment", _controllerAdjustment);
  engine::Visit(v, "realDest", realDest);
  engine::Visit(v, "d1", d1);
  engine::Visit(v, "way", way);
  engine::Visit(v, "tyreSpeed", tyreSpeed);
}

}  // namespace game
