#pragma once
// Agents walking on a navigation mesh: each has a destination, plans one path to it, and moves
// along the path's corners every step, sliding along walls and staying on the surface. Agents
// are addressed by generational ids; they do not avoid each other.
#include <cstdint>
#include <memory>

#include "engine/base/math.h"

namespace engine {

class NavMesh;

// Names one agent of one NavAgents; reads as invalid once the agent is removed.
struct AgentId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names an agent

  friend bool operator==(AgentId, AgentId) = default;
};

// What the owner of an agent sets; fill with designated initialisers.
struct NavAgentParams {
  float speed = 3.5f;             // [m/s] top speed along the path
  float acceleration = 8.0f;      // [m/s²] for speeding up, turning and braking
  float angularSpeed = 120.0f;    // [deg/s] how fast the facing turns toward the direction of travel
  float stoppingDistance = 0.0f;  // [m] the agent halts this far (along the path, flat) before its end
  bool autoBraking = true;        // slow down to halt at the stopping point; else brake only once
                                  // there, coasting past it (and past the end of the path)
  float baseOffset = 0.0f;        // [m] height of the body's pivot above the surface
  bool isStopped = false;         // brake and hold still, keeping the path
};

enum class NavPathStatus {
  Complete,  // the path ends at the destination (also with no path at all)
  Partial,   // the destination cannot be reached; the path ends at the nearest point that can
  Invalid,   // no path could be planned
};

// What an agent reports; a copy, valid until the next change.
struct NavAgentState {
  Vec3 position{};            // [m] body position: the surface point raised by baseOffset
  Quat rotation = kIdentity;  // facing, turned toward the direction of travel
  Vec3 velocity{};            // [m/s] over the last step
  Vec3 destination{};         // [m] surface point of the last accepted destination (or the placement)
  // [m] along the path's corners, measured flat as the stopping distance is: at most
  // stoppingDistance once the agent has halted there; 0 without a path, infinity while unknown.
  float remainingDistance = 0.0f;
  NavPathStatus pathStatus = NavPathStatus::Complete;
  bool hasPath = false;      // a path is being followed
  bool pathPending = false;  // a destination waits for its path (planned during Step)
  bool isPathStale = false;  // the path followed was planned for an earlier destination
  bool isOnNavMesh = false;  // placed on the surface; an agent off it neither plans nor moves
};

// Sizes of the system; fill with designated initialisers.
struct NavAgentsSettings {
  int capacity = 64;          // agents reserved up front; more may be added between steps
  float snapDistance = 2.0f;  // [m] how far a placement or a destination may lie from the surface
  int maxPathsPerStep = 32;   // paths planned per Step; later requests wait for the next Step
  int maxPathPolygons = 256;  // longest corridor followed; a longer path is cut and reads Partial
  int maxSearchNodes = 4096;  // node pool of the path search; an exhausted search reads Partial
};

class NavAgents {
public:
  // `mesh` (or the NavMesh it is later moved into) must outlive this system.
  explicit NavAgents(const NavMesh& mesh, const NavAgentsSettings& settings = {});
  ~NavAgents();
  NavAgents(const NavAgents&) = delete;
  NavAgents& operator=(const NavAgents&) = delete;

  // A new agent at `position` (body position), snapped to the nearest surface point within
  // snapDistance; placed off the mesh (and logged) when there is none.
  AgentId Add(Vec3 position, Quat rotation = kIdentity, const NavAgentParams& params = {});
  // Frees the agent at once; its id reads as invalid from then on.
  void Remove(AgentId id);
  bool IsValid(AgentId id) const;
  // Live agents.
  int Count() const;

  // Sends the agent to the surface point nearest `destination`; false (path untouched) when none
  // lies within snapDistance or the agent is off the mesh. The path is planned in the next Step;
  // the destination already being followed keeps its path.
  bool SetDestination(AgentId id, Vec3 destination);
  // Drops the path; the agent brakes to a halt where it is.
  void ResetPath(AgentId id);
  // Moves the agent to the surface point nearest `position` (body position) and drops its path
  // and velocity; false, leaving it off the mesh at `position`, when no point is near enough.
  bool Warp(AgentId id, Vec3 position);
  // Sets the facing (for a body turned by someone else); steps turn it on from there.
  void SetRotation(AgentId id, Quat rotation);

  // Reading or writing an invalid id logs a warning and does nothing (defaults are returned).
  NavAgentParams Params(AgentId id) const;
  void SetParams(AgentId id, const NavAgentParams& params);
  NavAgentState State(AgentId id) const;
  // Single fields of State, for callers that read one or two of them often: no whole state is
  // built or copied.
  Vec3 Position(AgentId id) const;
  Quat Rotation(AgentId id) const;
  Vec3 Velocity(AgentId id) const;
  Vec3 Destination(AgentId id) const;
  float RemainingDistance(AgentId id) const;
  NavPathStatus PathStatus(AgentId id) const;
  bool HasPath(AgentId id) const;
  bool PathPending(AgentId id) const;
  bool IsPathStale(AgentId id) const;
  bool IsOnNavMesh(AgentId id) const;

  // Plans pending paths, then moves every agent by `dt` [s]. Allocates nothing.
  void Step(float dt);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
