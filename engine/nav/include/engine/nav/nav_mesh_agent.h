#pragma once
// A navigation agent on a scene object. While enabled it walks the current NavigationSystem's
// mesh: it is placed at its transform's position, plans a path to each destination and moves
// in the fixed step (before physics, so colliders it carries report contacts), writing its
// transform's position (and, when updateRotation, its rotation while it walks and is not
// stopped). A transform moved by code warps the agent there; one turned by code is turned on
// from there. Settings are read at each step; the agent type when the agent is placed (enabled,
// or the mesh rebuilt).
#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/nav/nav_agents.h"

namespace engine {

class NavigationSystem;

enum class NavMeshPathStatus {
  PathComplete,  // the path ends at the destination (also with no path at all)
  PathPartial,   // the destination cannot be reached; the path ends as near as it can
  PathInvalid,   // no path could be planned
};

class NavMeshAgent : public Behaviour {
public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float speed = 3.5f;             // [m/s] top speed along the path
  float acceleration = 8.0f;      // [m/s²]
  float angularSpeed = 120.0f;    // [deg/s] turn rate of the facing
  float stoppingDistance = 0.0f;  // [m] halts this far before the path's end
  bool autoBraking = true;        // slows to halt at the stopping point
  float baseOffset = 0.0f;        // [m] height of the object's pivot above the surface
  bool updateRotation = true;     // the agent turns its transform toward its travel while it walks
  std::string agentType;          // the registered agent type whose mesh it walks; "" the unnamed one

  // Sends the agent to the mesh point nearest `target`; false when there is none near enough,
  // the agent is off the mesh, or there is no navigation system. The path is planned at the
  // next step (pathPending until then).
  bool SetDestination(Vec3 target);
  Vec3 destination() const;
  // A stopped agent brakes and holds still, keeping its path.
  bool isStopped() const { return stopped; }
  void isStopped(bool value);
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  bool isPathStale() const;
  // [m] along the path, measured flat like stoppingDistance (so "remainingDistance <=
  // stoppingDistance" holds once it has halted there); 0 without a path, infinity while pending.
  float remainingDistance() const;
  Vec3 velocity() const;  // [m/s] over the last step
  bool isOnNavMesh() const;
  // Moves to the mesh point nearest `position`, dropping path and velocity; false when none is near.
  bool Warp(Vec3 position);
  // Drops the path; the agent brakes to a halt where it is.
  void ResetPath();
  // Where the agent's body is on the mesh (the transform's position after the step).
  Vec3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

  // The parameters the low-level agent is given.
  NavAgentParams Params() const;

private:
  friend class NavigationSystem;
  // The system's agents while this one is placed among them, else nullptr.
  NavAgents* Placed() const;
  // One field of the placed agent through NavAgents' reader `field`; `unplaced` when not placed.
  template <class T>
  T Read(T (NavAgents::*field)(AgentId) const, T unplaced) const {
    const NavAgents* agents = Placed();
    return agents != nullptr ? (agents->*field)(agent) : unplaced;
  }

  NavigationSystem* system = nullptr;  // the system it is registered with while enabled
  NavAgents* placedIn = nullptr;       // the agents of its type's mesh while placed among them
  AgentId agent{};                     // valid in placedIn
  Vec3 writtenPosition{0.0f};          // transform position the agent wrote last [m]
  Vec3 requested{0.0f};                // the last destination accepted, sent again after a rebuild
  bool hasRequest = false;
  bool stopped = false;
  Vec3 stepStart{0.0f};  // transform position when the current step began [m]
};

}  // namespace engine
