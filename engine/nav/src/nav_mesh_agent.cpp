/*
 * Gives a game object a navigation agent by forwarding to a `NavAgents` store through a handle.
 * `Placed` decides whether that handle can be used now, and calls that change the agent go through
 * it and do nothing to the store otherwise. Enabling registers the component with the world's
 * navigation system; disabling or destroying it unregisters. Settings live in the component and
 * reach the store as a block built by `Params`.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/nav/navigation_system.h"

namespace engine {

// Copies the settings and the stopped flag only. The system, the store, the handle and the pending
// request are left out, because a copy that shared them would act on the original's agent. A new
// setting has to be added here by hand.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      baseOffset(other.baseOffset),
      updateRotation(other.updateRotation),
      agentType(other.agentType),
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

// The null test must come first; the handle is then checked because a non-null store alone does
// not prove that this agent is still in it.
NavAgents* NavMeshAgent::Placed() const { return placedIn != nullptr && placedIn->IsValid(agent) ? placedIn : nullptr; }

bool NavMeshAgent::SetDestination(Vec3 target) {
  NavAgents* agents = Placed();
  if (agents == nullptr || !agents->SetDestination(agent, target)) return false;
  // Remembered only once the store has accepted the target, so a refused call leaves an earlier
  // request as it was.
  requested = target;
  hasRequest = true;
  return true;
}

Vec3 NavMeshAgent::destination() const { return Read(&NavAgents::Destination, Vec3{}); }

void NavMeshAgent::isStopped(bool value) {
  // Stored before `Params` runs, since that reads `stopped`. Without a place in the store the flag
  // just waits in the component.
  stopped = value;
  if (NavAgents* agents = Placed()) agents->SetParams(agent, Params());
}

bool NavMeshAgent::hasPath() const { return Read(&NavAgents::HasPath, false); }
bool NavMeshAgent::pathPending() const { return Read(&NavAgents::PathPending, false); }
bool NavMeshAgent::isPathStale() const { return Read(&NavAgents::IsPathStale, false); }
float NavMeshAgent::remainingDistance() const { return Read(&NavAgents::RemainingDistance, 0.0f); }
Vec3 NavMeshAgent::velocity() const { return Read(&NavAgents::Velocity, Vec3{}); }
bool NavMeshAgent::isOnNavMesh() const { return Read(&NavAgents::IsOnNavMesh, false); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  switch (Read(&NavAgents::PathStatus, NavPathStatus::Complete)) {
    case NavPathStatus::Complete: return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial: return NavMeshPathStatus::PathPartial;
    case NavPathStatus::Invalid: return NavMeshPathStatus::PathInvalid;
  }
  return NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Warp(Vec3 position) {
  // Dropped even when the agent has no place, so an old destination does not outlive the warp.
  hasRequest = false;
  NavAgents* agents = Placed();
  if (agents == nullptr) return false;
  const bool placed = agents->Warp(agent, position);
  // Takes the store's position rather than the argument, whether or not the warp succeeded, so
  // object and agent agree.
  transform().SetPosition(agents->Position(agent));
  // Read back from the transform, so it holds exactly what the transform reports, rounding
  // included.
  writtenPosition = transform().Position();
  return placed;
}

void NavMeshAgent::ResetPath() {
  hasRequest = false;
  if (NavAgents* agents = Placed()) agents->ResetPath(agent);
}

Vec3 NavMeshAgent::nextPosition() const {
  const NavAgents* agents = Placed();
  return agents != nullptr ? agents->Position(agent) : transform().Position();
}

void NavMeshAgent::OnEnable() {
  // A world without a navigation system is accepted: the component then stays unregistered.
  if (NavigationSystem* navigation = NavigationSystem::Of(gameObject().world())) navigation->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system != nullptr) system->Unregister(*this);
}

// The stopped flag and the current request are not visited, unlike the settings.
void NavMeshAgent::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  Visit(v, "speed", speed);
  Visit(v, "acceleration", acceleration);
  Visit(v, "angularSpeed", angularSpeed);
  Visit(v, "stoppingDistance", stoppingDistance);
  Visit(v, "autoBraking", autoBraking);
  Visit(v, "baseOffset", baseOffset);
  Visit(v, "updateRotation", updateRotation);
  Visit(v, "agentType", agentType);
}

}  // namespace engine
