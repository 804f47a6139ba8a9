#include "engine/nav/nav_agents.h"

#include <recastnavigation/DetourNode.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/nav/nav_mesh.h"
#include "nav_detour.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Corners asked for when steering: the corridor drops the start point, the next one is the aim.
constexpr int kSteerCorners = 4;
// Below this horizontal speed [m/s] the facing stays as it is.
constexpr float kTurnSpeed = 0.05f;
// Facing within about 0.1 degrees of the direction of travel counts as facing it.
constexpr float kFacingCos = 0.9999985f;
// Corners of its path an agent remembers, with the length of path after each.
constexpr int kKnownCorners = 32;
// Detour's node indices are 16-bit.
constexpr int kMaxSearchNodes = 0xffff;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

std::string Describe(Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

NavAgentsSettings Sanitized(const NavAgentsSettings& s) {
  const NavAgentsSettings defaults;
  NavAgentsSettings fixed = s;
  fixed.capacity = std::max(0, s.capacity);
  fixed.snapDistance = s.snapDistance > 0.0f ? s.snapDistance : defaults.snapDistance;
  fixed.maxPathsPerStep = std::max(1, s.maxPathsPerStep);
  fixed.maxPathPolygons = std::max(1, s.maxPathPolygons);
  fixed.maxSearchNodes = std::clamp(s.maxSearchNodes, 1, kMaxSearchNodes);
  if (fixed.capacity != s.capacity || fixed.snapDistance != s.snapDistance ||
      fixed.maxPathsPerStep != s.maxPathsPerStep || fixed.maxPathPolygons != s.maxPathPolygons ||
      fixed.maxSearchNodes != s.maxSearchNodes) {
    Log::Warning("navigation: agent settings out of range were corrected");
  }
  return fixed;
}

}  // namespace

struct NavAgents::Impl {
  struct Agent {
    uint32_t generation = 1;
    bool alive = false;
    NavAgentParams params;
    std::unique_ptr<dtPathCorridor> corridor;  // made with the slot, reused by its later agents
    Vec3 surface{};                            // on the mesh; where it was put when off the mesh
    Quat rotation = kIdentity;
    Vec3 velocity{};
    Vec3 destination{};
    dtPolyRef destinationPolygon = 0;
    float remainingDistance = 0.0f;
    NavPathStatus pathStatus = NavPathStatus::Complete;
    bool hasPath = false;
    bool pathPending = false;
    bool onMesh = false;
    // The path's corners as last measured, with the length of path left after each: the
    // remaining distance is the way to the next corner plus a lookup here.
    struct Corner {
      Vec3 point;
      float lengthAfter;
    };
    std::array<Corner, kKnownCorners> corners;
    int cornerCount = 0;  // 0: not measured since the path was planned
    int cornerIndex = 0;  // the next corner, last time it was looked up

    // The reported fields that are not stored as they are reported.
    Vec3 BodyPosition() const { return surface + Vec3(0.0f, params.baseOffset, 0.0f); }
    float ReportedRemainingDistance() const { return pathPending ? kInfinity : remainingDistance; }
    bool IsPathStale() const { return hasPath && pathPending; }
  };

  Impl(const NavMesh& mesh, const NavAgentsSettings& requested);

  Agent* Find(AgentId id);
  // Find, with a warning naming the call when the id is invalid.
  Agent* Expect(AgentId id, const char* call);
  // One reported field of an agent, read by `field`; `none` (that field of a default state)
  // for an invalid id.
  template <class T, class Field>
  T Read(AgentId id, const char* call, T none, Field field) {
    const Agent* agent = Expect(id, call);
    return agent != nullptr ? field(*agent) : none;
  }
  bool Place(Agent& agent, Vec3 bodyPosition);
  // Drops the path (keeping its status) and holds the corridor at the agent's polygon.
  void ClearPath(Agent& agent);
  void PlanPending();
  void Plan(Agent& agent);
  // After a search that missed its goal: the path to the explored polygon nearest the goal, in
  // pathPolygons; returns its length and sets `end` to that polygon's point nearest the goal.
  int PathTowardNearestReached(Vec3 goal, Vec3& end);
  void Move(Agent& agent, float dt);
  // Where an agent with a path heads: its next corner and the length of path after it.
  struct Aim {
    Vec3 corner;
    float tail;
    bool isEnd;
  };
  // The aim from where the agent stands; none within a centimetre of the end.
  std::optional<Aim> NextCorner(Agent& agent);
  // Length of the path after `corner`, the next corner of the agent's path.
  float TailLength(Agent& agent, Vec3 corner);
  void MeasureCorners(Agent& agent);

  NavAgentsSettings settings;
  DetourPtr<dtNavMeshQuery> query;
  dtQueryFilter filter;
  std::vector<Agent> agents;
  std::vector<uint32_t> freeSlots;
  int liveCount = 0;
  size_t planCursor = 0;  // where the next Step starts looking for pending paths
  // Scratch for path searches and corners, sized once.
  std::vector<dtPolyRef> pathPolygons;
  std::vector<float> cornerPoints;
  std::vector<unsigned char> cornerFlags;
  std::vector<dtPolyRef> cornerPolygons;
};

NavAgents::Impl::Impl(const NavMesh& mesh, const NavAgentsSettings& requested)
    : settings(Sanitized(requested)), query(dtAllocNavMeshQuery()) {
  if (dtStatusFailed(query->init(&NavMeshAccess::Detour(mesh), settings.maxSearchNodes))) {
    Log::Error("navigation: the path search could not be set up");
  }
  agents.reserve(static_cast<size_t>(settings.capacity));
  freeSlots.reserve(static_cast<size_t>(settings.capacity));
  pathPolygons.resize(static_cast<size_t>(settings.maxPathPolygons));
  // A straight path has at most one corner per polygon, plus its start and end.
  const size_t maxCorners = static_cast<size_t>(settings.maxPathPolygons) + 2;
  cornerPoints.resize(3 * maxCorners);
  cornerFlags.resize(maxCorners);
  cornerPolygons.resize(maxCorners);
}

NavAgents::Impl::Agent* NavAgents::Impl::Find(AgentId id) {
  if (id.index >= agents.size()) return nullptr;
  Agent& agent = agents[id.index];
  return agent.alive && agent.generation == id.generation ? &agent : nullptr;
}

NavAgents::Impl::Agent* NavAgents::Impl::Expect(AgentId id, const char* call) {
  Agent* agent = Find(id);
  if (agent == nullptr) Log::Warning(std::string("navigation: ") + call + " on an invalid agent id");
  return agent;
}

void NavAgents::Impl::ClearPath(Agent& agent) {
  agent.hasPath = false;
  agent.pathPending = false;
  agent.remainingDistance = 0.0f;
  agent.cornerCount = 0;
  if (agent.onMesh) agent.corridor->reset(agent.corridor->getFirstPoly(), agent.corridor->getPos());
}

bool NavAgents::Impl::Place(Agent& agent, Vec3 bodyPosition) {
  const Vec3 surfacePoint = bodyPosition - Vec3(0.0f, agent.params.baseOffset, 0.0f);
  const std::optional<NavPoint> nearest = FindNearest(*query, filter, surfacePoint, settings.snapDistance);
  agent.onMesh = nearest.has_value();
  agent.surface = nearest ? nearest->position : surfacePoint;
  agent.destination = agent.surface;
  agent.velocity = Vec3(0.0f);
  if (nearest) agent.corridor->reset(nearest->polygon, Floats(nearest->position));
  ClearPath(agent);
  agent.pathStatus = NavPathStatus::Complete;
  return agent.onMesh;
}

void NavAgents::Impl::PlanPending() {
  const size_t count = agents.size();
  const size_t first = planCursor;
  int budget = settings.maxPathsPerStep;
  for (size_t k = 0; k < count && budget > 0; ++k) {
    const size_t i = (first + k) % count;
    Agent& agent = agents[i];
    if (!agent.alive || !agent.pathPending) continue;
    Plan(agent);
    --budget;
    planCursor = (i + 1) % count;
  }
}

void NavAgents::Impl::Plan(Agent& agent) {
  dtPathCorridor& corridor = *agent.corridor;
  int count = 0;
  const dtStatus status =
      query->findPath(corridor.getFirstPoly(), agent.destinationPolygon, corridor.getPos(), Floats(agent.destination),
                      &filter, pathPolygons.data(), &count, settings.maxPathPolygons);
  agent.pathPending = false;
  agent.cornerCount = 0;
  if (dtStatusFailed(status) || count == 0) {
    ClearPath(agent);
    agent.pathStatus = NavPathStatus::Invalid;
    agent.remainingDistance = kInfinity;
    return;
  }
  // Unreachable, or cut by the search pool or the corridor size.
  const bool partial = pathPolygons[static_cast<size_t>(count - 1)] != agent.destinationPolygon;
  Vec3 end = agent.destination;
  if (partial) count = PathTowardNearestReached(agent.destination, end);
  corridor.setCorridor(Floats(end), pathPolygons.data(), count);
  agent.hasPath = true;
  agent.pathStatus = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

int NavAgents::Impl::PathTowardNearestReached(Vec3 goal, Vec3& end) {
  // Detour ends a missed search at the node whose entry point is nearest the goal; a polygon
  // reaching closer may have been explored, so every explored one is measured.
  const dtNodePool& pool = *query->getNodePool();
  const dtNode* best = nullptr;
  float bestDistance2 = kInfinity;
  for (int i = 0; i < pool.getNodeCount(); ++i) {
    const dtNode* node = pool.getNodeAtIdx(static_cast<unsigned>(i + 1));
    Vec3 closest;
    if (dtStatusFailed(query->closestPointOnPoly(node->id, Floats(goal), Floats(closest), nullptr))) continue;
    const float distance2 = glm::dot(closest - goal, closest - goal);
    if (distance2 < bestDistance2) {
      bestDistance2 = distance2;
      best = node;
      end = closest;
    }
  }
  int length = 0;
  for (const dtNode* node = best; node != nullptr; node = pool.getNodeAtIdx(node->pidx)) ++length;
  // Too long for the corridor: keep the part nearest the agent.
  const dtNode* last = best;
  for (; length > settings.maxPathPolygons; --length) last = pool.getNodeAtIdx(last->pidx);
  if (last != best) query->closestPointOnPoly(last->id, Floats(goal), Floats(end), nullptr);
  int i = length;
  for (const dtNode* node = last; node != nullptr; node = pool.getNodeAtIdx(node->pidx)) {
    pathPolygons[static_cast<size_t>(--i)] = node->id;
  }
  return length;
}

float NavAgents::Impl::TailLength(Agent& agent, Vec3 corner) {
  // The corners after the next one depend only on it and the corridor ahead, so the measured
  // list holds until the agent strays to a corner it does not have (or passes its last).
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = agent.cornerIndex; i < agent.cornerCount; ++i) {
      if (agent.corners[static_cast<size_t>(i)].point != corner) continue;
      agent.cornerIndex = i;
      return agent.corners[static_cast<size_t>(i)].lengthAfter;
    }
    MeasureCorners(agent);
  }
  return agent.corners[0].lengthAfter;
}

void NavAgents::Impl::MeasureCorners(Agent& agent) {
  const int count = agent.corridor->findCorners(cornerPoints.data(), cornerFlags.data(), cornerPolygons.data(),
                                                static_cast<int>(cornerFlags.size()), query.get(), &filter);
  const auto point = [&](int i) { return ToVec3(&cornerPoints[3 * static_cast<size_t>(i)]); };
  float lengthAfter = 0.0f;
  for (int i = count - 1; i >= 0; --i) {
    if (i < kKnownCorners) agent.corners[static_cast<size_t>(i)] = {point(i), lengthAfter};
    if (i > 0) lengthAfter += glm::length(Flat(point(i) - point(i - 1)));
  }
  agent.cornerCount = std::min(count, kKnownCorners);
  agent.cornerIndex = 0;
}

std::optional<NavAgents::Impl::Aim> NavAgents::Impl::NextCorner(Agent& agent) {
  const int corners = agent.corridor->findCorners(cornerPoints.data(), cornerFlags.data(), cornerPolygons.data(),
                                                  kSteerCorners, query.get(), &filter);
  if (corners == 0) return std::nullopt;
  const Vec3 corner = ToVec3(cornerPoints.data());
  const bool isEnd = (cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
  return Aim{corner, isEnd ? 0.0f : TailLength(agent, corner), isEnd};
}

void NavAgents::Impl::Move(Agent& agent, float dt) {
  if (!agent.hasPath && agent.velocity == Vec3(0.0f)) return;  // at rest
  const NavAgentParams& params = agent.params;
  const Vec3 start = agent.surface;

  std::optional<Aim> aim;
  if (agent.hasPath) {
    aim = NextCorner(agent);
    if (!aim) {  // within a centimetre of the end: arrived
      ClearPath(agent);
      if (params.autoBraking) agent.velocity = Vec3(0.0f);
      if (agent.velocity == Vec3(0.0f)) return;
    }
  }

  // Horizontal way to the next corner; the surface gives the height. The path is measured flat
  // throughout, so where the agent stops and the distance it reports agree on slopes. (glm's own
  // length stays inline in this per-agent loop.)
  const Vec3 toCorner = aim ? Flat(aim->corner - start) : Vec3(0.0f);
  const float cornerDistance = glm::length(toCorner);
  const float toStop = aim ? cornerDistance + aim->tail - params.stoppingDistance : 0.0f;
  const float acceleration = std::max(params.acceleration, 0.0f);
  Vec3 desired{};
  if (aim && !params.isStopped && cornerDistance > 0.0f && toStop > 0.0f) {
    float speed = std::max(params.speed, 0.0f);
    if (params.autoBraking) speed = std::min(speed, std::sqrt(2.0f * acceleration * toStop));
    desired = toCorner * (speed / cornerDistance);
  }
  const Vec3 velocity = MoveTowards(Flat(agent.velocity), desired, acceleration * dt);
  Vec3 step = velocity * dt;

  // Never past the end of the path, nor past the stopping point when braking for it.
  const bool brakesForStop = params.autoBraking && params.stoppingDistance > 0.0f;
  bool halts = false;
  if (aim) {
    const float room = brakesForStop ? toStop : aim->isEnd ? cornerDistance : kInfinity;
    if (room <= cornerDistance && glm::length(step) >= room) {
      step = room > 0.0f && cornerDistance > 0.0f ? toCorner * (room / cornerDistance) : Vec3(0.0f);
      halts = true;
    }
  }

  if (step != Vec3(0.0f)) {
    dtPathCorridor& corridor = *agent.corridor;
    const Vec3 target = start + step;
    if (!corridor.movePosition(Floats(target), query.get(), &filter)) {
      Log::Error("navigation: an agent lost its polygon at " + Describe(start) + " and was taken off the mesh");
      agent.onMesh = false;
      agent.velocity = Vec3(0.0f);
      ClearPath(agent);
      return;
    }
    agent.surface = ToVec3(corridor.getPos());
  }
  const Vec3 moved = agent.surface - start;
  agent.velocity = halts && params.autoBraking ? Vec3(0.0f) : moved / dt;
  const float movedDistance = glm::length(Flat(moved));
  if (movedDistance > kTurnSpeed * dt) {
    const Vec3 direction = Flat(moved) / movedDistance;
    if (glm::dot(agent.rotation * kForward, direction) < kFacingCos) {
      agent.rotation = RotateTowards(agent.rotation, LookRotation(direction), params.angularSpeed * dt);
    }
  }

  if (!aim) return;
  if (halts && !brakesForStop) {
    ClearPath(agent);  // arrived; without auto braking it coasts on past the end
    return;
  }
  agent.remainingDistance = glm::length(Flat(aim->corner - agent.surface)) + aim->tail;
  // Halted at its stopping point: the rounding of the last move must not read as short of it.
  if (halts) agent.remainingDistance = std::min(agent.remainingDistance, params.stoppingDistance);
}

NavAgents::NavAgents(const NavMesh& mesh, const NavAgentsSettings& settings)
    : impl(std::make_unique<Impl>(mesh, settings)) {}

NavAgents::~NavAgents() = default;

AgentId NavAgents::Add(Vec3 position, Quat rotation, const NavAgentParams& params) {
  uint32_t index = 0;
  if (!impl->freeSlots.empty()) {
    index = impl->freeSlots.back();
    impl->freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(impl->agents.size());
    Impl::Agent& slot = impl->agents.emplace_back();
    slot.corridor = std::make_unique<dtPathCorridor>();
    slot.corridor->init(impl->settings.maxPathPolygons);
  }
  Impl::Agent& agent = impl->agents[index];
  agent.alive = true;
  agent.params = params;
  agent.rotation = rotation;
  if (!impl->Place(agent, position)) Log::Warning("navigation: agent placed off the mesh at " + Describe(position));
  ++impl->liveCount;
  return {index, agent.generation};
}

void NavAgents::Remove(AgentId id) {
  Impl::Agent* agent = impl->Expect(id, "Remove");
  if (agent == nullptr) return;
  agent->alive = false;
  if (++agent->generation == 0) agent->generation = 1;
  impl->freeSlots.push_back(id.index);
  --impl->liveCount;
}

bool NavAgents::IsValid(AgentId id) const { return impl->Find(id) != nullptr; }

int NavAgents::Count() const { return impl->liveCount; }

bool NavAgents::SetDestination(AgentId id, Vec3 destination) {
  Impl::Agent* agent = impl->Expect(id, "SetDestination");
  if (agent == nullptr) return false;
  if (!agent->onMesh) {
    Log::Warning("navigation: SetDestination on an agent that is off the mesh");
    return false;
  }
  const std::optional<NavPoint> nearest =
      FindNearest(*impl->query, impl->filter, destination, impl->settings.snapDistance);
  if (!nearest) return false;
  // The same destination again keeps the path already planned.
  if (agent->hasPath && !agent->pathPending && nearest->position == agent->destination) return true;
  agent->destination = nearest->position;
  agent->destinationPolygon = nearest->polygon;
  agent->pathPending = true;
  return true;
}

void NavAgents::ResetPath(AgentId id) {
  Impl::Agent* agent = impl->Expect(id, "ResetPath");
  if (agent == nullptr) return;
  impl->ClearPath(*agent);
  agent->pathStatus = NavPathStatus::Complete;
}

bool NavAgents::Warp(AgentId id, Vec3 position) {
  Impl::Agent* agent = impl->Expect(id, "Warp");
  return agent != nullptr && impl->Place(*agent, position);
}

void NavAgents::SetRotation(AgentId id, Quat rotation) {
  if (Impl::Agent* agent = impl->Expect(id, "SetRotation")) agent->rotation = rotation;
}

NavAgentParams NavAgents::Params(AgentId id) const {
  const Impl::Agent* agent = impl->Expect(id, "Params");
  return agent != nullptr ? agent->params : NavAgentParams{};
}

void NavAgents::SetParams(AgentId id, const NavAgentParams& params) {
  if (Impl::Agent* agent = impl->Expect(id, "SetParams")) agent->params = params;
}

NavAgentState NavAgents::State(AgentId id) const {
  const Impl::Agent* agent = impl->Expect(id, "State");
  if (agent == nullptr) return {};
  NavAgentState state;
  state.position = agent->BodyPosition();
  state.rotation = agent->rotation;
  state.velocity = agent->velocity;
  state.destination = agent->destination;
  state.remainingDistance = agent->ReportedRemainingDistance();
  state.pathStatus = agent->pathStatus;
  state.hasPath = agent->hasPath;
  state.pathPending = agent->pathPending;
  state.isPathStale = agent->IsPathStale();
  state.isOnNavMesh = agent->onMesh;
  return state;
}

namespace {
const NavAgentState kNoAgent{};
}  // namespace

Vec3 NavAgents::Position(AgentId id) const {
  return impl->Read(id, "Position", kNoAgent.position, [](const auto& a) { return a.BodyPosition(); });
}
Quat NavAgents::Rotation(AgentId id) const {
  return impl->Read(id, "Rotation", kNoAgent.rotation, [](const auto& a) { return a.rotation; });
}
Vec3 NavAgents::Velocity(AgentId id) const {
  return impl->Read(id, "Velocity", kNoAgent.velocity, [](const auto& a) { return a.velocity; });
}
Vec3 NavAgents::Destination(AgentId id) const {
  return impl->Read(id, "Destination", kNoAgent.destination, [](const auto& a) { return a.destination; });
}
float NavAgents::RemainingDistance(AgentId id) const {
  return impl->Read(id, "RemainingDistance", kNoAgent.remainingDistance,
                    [](const auto& a) { return a.ReportedRemainingDistance(); });
}
NavPathStatus NavAgents::PathStatus(AgentId id) const {
  return impl->Read(id, "PathStatus", kNoAgent.pathStatus, [](const auto& a) { return a.pathStatus; });
}
bool NavAgents::HasPath(AgentId id) const {
  return impl->Read(id, "HasPath", kNoAgent.hasPath, [](const auto& a) { return a.hasPath; });
}
bool NavAgents::PathPending(AgentId id) const {
  return impl->Read(id, "PathPending", kNoAgent.pathPending, [](const auto& a) { return a.pathPending; });
}
bool NavAgents::IsPathStale(AgentId id) const {
  return impl->Read(id, "IsPathStale", kNoAgent.isPathStale, [](const auto& a) { return a.IsPathStale(); });
}
bool NavAgents::IsOnNavMesh(AgentId id) const {
  return impl->Read(id, "IsOnNavMesh", kNoAgent.isOnNavMesh, [](const auto& a) { return a.onMesh; });
}

void NavAgents::Step(float dt) {
  if (!(dt > 0.0f)) return;
  impl->PlanPending();
  for (Impl::Agent& agent : impl->agents) {
    if (agent.alive && agent.onMesh) impl->Move(agent, dt);
  }
}

}  // namespace engine
