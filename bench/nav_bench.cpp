// Navigation: building a 200 m level (one tile or many, one thread or all) beside loading it
// baked; and 400 agents walking between points, through NavAgents beside the same Detour calls
// written out by hand. Step cases report heap allocations per step ("allocs", operator new and
// Detour's allocator together; it must be 0).
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/base/random.h"
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/src/nav_detour.h"  // the baseline drives the same Detour mesh directly
#include "tests/support/nav_geometry.h"

namespace {

using engine::Vec3;

constexpr float kLevelSize = 200.0f;
constexpr int kObstacles = 400;
constexpr int kAgents = 400;
constexpr int kGoals = 256;
constexpr float kDt = 0.02f;
// Serves as both the corridor's capacity and the size of the path buffer, so a path that findPath
// returns fits the corridor.
constexpr int kMaxPath = 256;
constexpr int kCorners = 4;

// Stays at zero until Mesh() installs the hook below; only differences between two readings mean
// anything.
size_t detourAllocations = 0;

void* CountedDetourAlloc(size_t size, dtAllocHint) {
  ++detourAllocations;
  return std::malloc(size);
}
// Must stay the counterpart of the malloc above, since Detour hands back here the blocks it got
// from there.
void DetourFree(void* p) { std::free(p); }

size_t AllAllocations() { return bench_support::HeapAllocations() + detourAllocations; }

// Built on the first call and kept; the fixed seed gives every benchmark the same obstacles.
const testing_support::NavGeometry& Level() {
  static const testing_support::NavGeometry level = testing_support::MakeObstacleField(kLevelSize, kObstacles, 42);
  return level;
}

const engine::NavMesh& Mesh() {
  static const engine::NavMesh mesh = [] {
    // The hook goes in before the build, so this mesh's blocks are taken and released by the same
    // pair. The step cases reach Mesh() through TheCourse() before their first count, so their
    // Detour allocations are seen.
    dtAllocSetCustom(CountedDetourAlloc, DetourFree);
    return std::move(*engine::NavMesh::Build(Level().vertices, Level().indices, {.tileSize = 64}).value);
  }();
  return mesh;
}

// Points on the mesh to walk between, and where the agents start.
struct Course {
  std::vector<Vec3> goals;
  std::vector<Vec3> starts;
};

// The goals and then the starts are drawn from one seeded sequence, so both walks get identical
// points; swapping the two calls or changing a count changes the course.
const Course& TheCourse() {
  static const Course course = [] {
    Course c;
    engine::Random random(9);
    const auto samplePoints = [&](std::vector<Vec3>& points, int count) {
      // A draw with no mesh near it is thrown away and another made, so the loop ends only once
      // enough points have been accepted. Draws lie between -100 and 100 on x and z.
      while (static_cast<int>(points.size()) < count) {
        const float half = kLevelSize / 2.0f;
        const Vec3 p{random.Range(-half, half), 0.0f, random.Range(-half, half)};
        if (const std::optional<Vec3> sample = Mesh().SamplePosition(p, 1.0f)) points.push_back(*sample);
      }
    };
    samplePoints(c.goals, kGoals);
    samplePoints(c.starts, kAgents);
    return c;
  }();
  return course;
}

// Call it right after the timed loop, with a reading taken just before it. The library divides by
// the iterations: 800 allocations over 400 steps show as 2.
void ReportAllocations(benchmark::State& state, size_t since) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(AllAllocations() - since), benchmark::Counter::kAvgIterations);
}

void BM_NavMeshBuild(benchmark::State& state) {
  const engine::NavMeshBuildSettings settings{.tileSize = static_cast<int>(state.range(0)),
                                              .buildThreads = static_cast<int>(state.range(1))};
  int polygons = 0;
  for (auto _ : state) {
    // The result dies at the end of each pass, so releasing the mesh is timed along with building
    // it.
    engine::NavMeshResult result = engine::NavMesh::Build(Level().vertices, Level().indices, settings);
    if (!result.Ok()) {
      state.SkipWithError(result.status.detail.c_str());
      return;
    }
    polygons = result.value->PolygonCount();
  }
  state.counters["polygons"] = polygons;
}
// tileSize (0: one tile for the level), threads (0: all).
BENCHMARK(BM_NavMeshBuild)
    ->ArgNames({"tile", "threads"})
    ->Args({0, 1})
    ->Args({64, 1})
    ->Args({32, 0})
    ->Args({64, 0})
    ->Args({128, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_NavMeshLoad(benchmark::State& state) {
  // Saved once outside the loop, so only the loading is timed.
  const std::vector<std::byte> bytes = Mesh().Save();
  for (auto _ : state) {
    engine::NavMeshResult result = engine::NavMesh::Load(bytes);
    benchmark::DoNotOptimize(result.value);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NavMeshLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every agent walks to goal after goal; a new one is handed out when it arrives.
void BM_NavAgentsStep(benchmark::State& state) {
  const Course& course = TheCourse();
  engine::NavAgents agents(Mesh(), {.capacity = kAgents});
  std::vector<engine::AgentId> ids;
  std::vector<int> nextGoal;
  for (int i = 0; i < kAgents; ++i) {
    ids.push_back(agents.Add(course.starts[static_cast<size_t>(i)]));
    // 37 and 256 share no factor, so the first 256 agents get different goals: agent 7 starts with
    // 259 % 256 = 3, and agent 256 is back at 0.
    nextGoal.push_back((i * 37) % kGoals);
  }
  const auto drive = [&] {
    // Stepping first lets the loop below see arrivals from this very step. On the first call
    // nobody has a destination yet, so all the agents are given one.
    agents.Step(kDt);
    for (int i = 0; i < kAgents; ++i) {
      const engine::NavAgentState s = agents.State(ids[static_cast<size_t>(i)]);
      // An agent with neither a path nor a request under way gets its next goal, whatever the
      // reason it has none.
      if (s.hasPath || s.pathPending) continue;
      int& goal = nextGoal[static_cast<size_t>(i)];
      agents.SetDestination(ids[static_cast<size_t>(i)], course.goals[static_cast<size_t>(goal)]);
      goal = (goal + 1) % kGoals;
    }
  };
  // One second of walking, kept out of both the timing and the allocation count.
  for (int i = 0; i < 50; ++i) drive();  // everyone under way
  const size_t allocationsBefore = AllAllocations();
  for (auto _ : state) drive();
  ReportAllocations(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_NavAgentsStep)->Unit(benchmark::kMicrosecond);

// What a scene's agents read of their low-level agent each frame (the soldiers ask these four):
// through the whole state, as their accessors used to, beside the single-field reads.
class AgentsUnderWay {
public:
  AgentsUnderWay() : agents(Mesh(), {.capacity = kAgents}) {
    const Course& course = TheCourse();
    for (int i = 0; i < kAgents; ++i) {
      ids.push_back(agents.Add(course.starts[static_cast<size_t>(i)]));
      agents.SetDestination(ids.back(), course.goals[static_cast<size_t>((i * 37) % kGoals)]);
    }
    // The agents are not stepped again after this, so both read benchmarks see the same unchanging
    // state.
    for (int i = 0; i < 10; ++i) agents.Step(kDt);
  }

  engine::NavAgents agents;
  std::vector<engine::AgentId> ids;
};

void BM_NavAgentsReadWholeState(benchmark::State& state) {
  AgentsUnderWay field;
  for (auto _ : state) {
    float sum = 0.0f;
    for (const engine::AgentId id : field.ids) {
      // State() is called anew for each field on purpose: that repeated cost is what this case
      // measures. Keep the four reads matched with BM_NavAgentsReadFields.
      if (field.agents.State(id).hasPath) sum += 1.0f;
      if (field.agents.State(id).pathPending) sum += 1.0f;
      sum += field.agents.State(id).remainingDistance;
      sum += field.agents.State(id).velocity.x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_NavAgentsReadWholeState);

void BM_NavAgentsReadFields(benchmark::State& state) {
  AgentsUnderWay field;
  for (auto _ : state) {
    float sum = 0.0f;
    for (const engine::AgentId id : field.ids) {
      if (field.agents.HasPath(id)) sum += 1.0f;
      if (field.agents.PathPending(id)) sum += 1.0f;
      sum += field.agents.RemainingDistance(id);
      sum += field.agents.Velocity(id).x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_NavAgentsReadFields);

// The baseline: the same walk with the Detour calls written out: findNearestPoly and findPath
// per goal, the corridor's corners, the same steering and braking, moveAlongSurface through the
// corridor.
struct DirectAgent {
  dtPathCorridor corridor;
  Vec3 velocity{};
  bool walking = false;
  int nextGoal = 0;
};

void BM_DetourDirectStep(benchmark::State& state) {
  const Course& course = TheCourse();
  const dtNavMesh& navMesh = engine::NavMeshAccess::Detour(Mesh());
  engine::DetourPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
  query->init(&navMesh, 4096);
  const dtQueryFilter filter;
  const Vec3 extents(2.0f);
  const auto nearest = [&](Vec3 p) {
    engine::NavPoint point;
    query->findNearestPoly(engine::Floats(p), engine::Floats(extents), &filter, &point.polygon,
                           engine::Floats(point.position));
    return point;
  };
  // Each agent is held by pointer, so its corridor, which owns a path buffer, stays put when the
  // vector grows.
  std::vector<std::unique_ptr<DirectAgent>> agents;
  for (int i = 0; i < kAgents; ++i) {
    auto& a = agents.emplace_back(std::make_unique<DirectAgent>());
    a->corridor.init(kMaxPath);
    const engine::NavPoint start = nearest(course.starts[static_cast<size_t>(i)]);
    a->corridor.reset(start.polygon, engine::Floats(start.position));
    a->nextGoal = (i * 37) % kGoals;
  }
  std::vector<dtPolyRef> path(kMaxPath);
  float corners[3 * kCorners];
  unsigned char cornerFlags[kCorners];
  dtPolyRef cornerPolys[kCorners];
  const float speed = 3.5f;
  const float acceleration = 8.0f;

  const auto drive = [&] {
    for (auto& agent : agents) {
      DirectAgent& a = *agent;
      dtPathCorridor& c = a.corridor;
      // An agent without a path plans one and starts walking in the same step.
      if (!a.walking) {
        const engine::NavPoint goal = nearest(course.goals[static_cast<size_t>(a.nextGoal)]);
        // Advanced before the search, so a goal that yields no path is not retried; the next step
        // tries the following one.
        a.nextGoal = (a.nextGoal + 1) % kGoals;
        int count = 0;
        query->findPath(c.getFirstPoly(), goal.polygon, c.getPos(), engine::Floats(goal.position), &filter, path.data(),
                        &count, kMaxPath);
        if (count == 0) continue;
        Vec3 end = goal.position;
        // findPath may stop short of the goal's polygon. The target is then moved to the point of
        // the last polygon reached that is closest to the goal, so the corridor's end lies on its
        // own path.
        if (path[static_cast<size_t>(count - 1)] != goal.polygon) {
          query->closestPointOnPoly(path[static_cast<size_t>(count - 1)], engine::Floats(goal.position),
                                    engine::Floats(end), nullptr);
        }
        c.setCorridor(engine::Floats(end), path.data(), count);
        a.walking = true;
      }
      const int n = c.findCorners(corners, cornerFlags, cornerPolys, kCorners, query.get(), &filter);
      const Vec3 pos = engine::ToVec3(c.getPos());
      // No corner left means the end is reached. The corridor shrinks to the polygon underfoot,
      // from which the next step plans.
      if (n == 0) {
        a.walking = false;
        a.velocity = Vec3(0.0f);
        c.reset(c.getFirstPoly(), c.getPos());
        continue;
      }
      const Vec3 corner = engine::ToVec3(corners);
      Vec3 toCorner = corner - pos;
      toCorner.y = 0.0f;
      const float distance = engine::Length(toCorner);
      const bool isEnd = (cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
      float desiredSpeed = speed;
      // The highest speed from which this braking still stops in time, v = sqrt(2ad): at 0.25 m it
      // is 2 m/s, and full speed holds down to about 0.77 m. Corners before the end are not braked
      // for.
      if (isEnd) desiredSpeed = std::min(speed, std::sqrt(2.0f * acceleration * distance));
      Vec3 flatVelocity{a.velocity.x, 0.0f, a.velocity.z};
      // Speed changes by at most 8 * 0.02 = 0.16 m/s a step, so reaching 3.5 m/s from rest takes
      // 22 steps.
      flatVelocity = engine::MoveTowards(flatVelocity, engine::Normalized(toCorner) * desiredSpeed, acceleration * kDt);
      Vec3 step = flatVelocity * kDt;
      bool arrives = false;
      // A step that would reach or pass the end is cut to land on it, which prevents overshooting
      // and turning back.
      if (isEnd && engine::Length(step) >= distance) {
        step = toCorner;
        arrives = true;
      }
      const Vec3 target = pos + step;
      c.movePosition(engine::Floats(target), query.get(), &filter);
      // Taken from the distance really covered, since the move is held to the mesh and can fall
      // short of the target. Its vertical part is dropped when the next step steers.
      a.velocity = (engine::ToVec3(c.getPos()) - pos) / kDt;
      if (arrives) {
        a.walking = false;
        a.velocity = Vec3(0.0f);
        c.reset(c.getFirstPoly(), c.getPos());
      }
    }
  };
  // The same warm-up as in BM_NavAgentsStep, so both counts begin at the same stage of the walk.
  for (int i = 0; i < 50; ++i) drive();
  const size_t allocationsBefore = AllAllocations();
  for (auto _ : state) drive();
  ReportAllocations(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_DetourDirectStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
