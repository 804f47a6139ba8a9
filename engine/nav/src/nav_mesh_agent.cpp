#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/nav/navigation_system.h"

namespace engine {

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      baseOffset(other.baseOffset),
      updateRotation(other.updateRotation),
      stopped(other.stopped) {}

NavMeshAgent::~NavMeshAgent() {
  if (system != nullptr) system->Unregister(*this);
}

NavAgentParams NavMeshAgent::Params() const {
  return {.speed = speed,
          .acceleration = acceleration,
          .angularSpeed = angularSpeed,
          .stoppingDistance = stoppingDistance,
          .autoBraking = autoBraking,
          .baseOffset = baseOffset,
          .isStopped = stopped};
}

NavAgents* NavMeshAgent::Placed() const {
  NavAgents* agents = system != nullptr ? system->agents() : nullptr;
  return agents != nullptr && agents->IsValid(agent) ? agents : nullptr;
}

NavAgentState NavMeshAgent::State() const {
  const NavAgents* agents = Placed();
  return agents != nullptr ? agents->State(agent) : NavAgentState{};
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  NavAgents* agents = Placed();
  if (agents == nullptr || !agents->SetDestination(agent, target)) return false;
  requested = target;
  hasRequest = true;
  return true;
}

Vec3 NavMeshAgent::destination() const { return State().destination; }

void NavMeshAgent::isStopped(bool value) {
  stopped = value;
  if (NavAgents* agents = Placed()) agents->SetParams(agent, Params());
}

bool NavMeshAgent::hasPath() const { return State().hasPath; }
bool NavMeshAgent::pathPending() const { return State().pathPending; }
bool NavMeshAgent::isPathStale() const { return State().isPathStale; }
float NavMeshAgent::remainingDistance() const { return State().remainingDistance; }
Vec3 NavMeshAgent::velocity() const { return State().velocity; }
bool NavMeshAgent::isOnNavMesh() const { return State().isOnNavMesh; }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  switch (State().pathStatus) {
    case NavPathStatus::Complete: return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial: return NavMeshPathStatus::PathPartial;
    case NavPathStatus::Invalid: return NavMeshPathStatus::PathInvalid;
  }
  return NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Warp(Vec3 position) {
  hasRequest = false;
  NavAgents* agents = Placed();
  if (agents == nullptr) return false;
  const bool placed = agents->Warp(agent, position);
  const NavAgentState state = agents->State(agent);
  transform().SetPosition(state.position);
  writtenPosition = transform().Position();
  return placed;
}

void NavMeshAgent::ResetPath() {
  hasRequest = false;
  if (NavAgents* agents = Placed()) agents->ResetPath(agent);
}

Vec3 NavMeshAgent::nextPosition() const {
  const NavAgents* agents = Placed();
  return agents != nullptr ? agents->State(agent).position : transform().Position();
}

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* navigation = NavigationSystem::Of(gameObject().world())) navigation->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system != nullptr) system->Unregister(*this);
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "speed", speed);
  Visit(v, "acceleration", acceleration);
  Visit(v, "angularSpeed", angularSpeed);
  Visit(v, "stoppingDistance", stoppingDistance);
  Visit(v, "autoBraking", autoBraking);
  Visit(v, "baseOffset", baseOffset);
  Visit(v, "updateRotation", updateRotation);
}

}  // namespace engine
