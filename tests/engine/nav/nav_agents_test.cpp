#include "engine/nav/nav_agents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/nav/nav_mesh.h"
#include "tests/support/nav_geometry.h"

namespace {

using engine::AgentId;
using engine::NavAgentParams;
using engine::NavAgents;
using engine::NavAgentState;
using engine::NavMesh;
using engine::NavPathStatus;
using engine::Vec3;
using testing_support::NavGeometry;

constexpr float kDt = 0.02f;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 m floor split by a wall along z = 0 from x = -10 to x = 6: the only way from the south
// half to the north half is the gap at the east end. Beside it, across a 3 m drop-free gap, an
// island no path reaches. Tiles are small so paths cross many of them.
class NavAgentsTest : public ::testing::Test {
protected:
  static NavMesh BuildLevel() {
    NavGeometry level;
    level.AddFloor(-10, -10, 10, 10);
    level.AddBox({-10, 0, -0.5f}, {6, 3, 0.5f});
    level.AddFloor(13, -5, 20, 5);
    engine::NavMeshResult result = NavMesh::Build(level.vertices, level.indices, {.tileSize = 24});
    EXPECT_TRUE(result.Ok()) << result.status.detail;
    return std::move(*result.value);
  }

  // Steps until the agent stops moving along a path (or `seconds` pass); returns the seconds taken.
  float RunUntilSettled(AgentId id, float seconds = 30.0f) {
    float t = 0.0f;
    for (; t < seconds; t += kDt) {
      agents.Step(kDt);
      const NavAgentState s = agents.State(id);
      if (!s.pathPending && s.velocity == Vec3(0.0f)) break;
    }
    return t;
  }

  engine::LogCapture log;
  NavMesh mesh = BuildLevel();
  NavAgents agents{mesh};
};

TEST_F(NavAgentsTest, WalksAroundTheWallWithShrinkingRemainingDistance) {
  const Vec3 start{-6, 0, -6};
  const Vec3 goal{-6, 0, 6};
  const AgentId id = agents.Add(start);
  ASSERT_TRUE(agents.SetDestination(id, goal));
  EXPECT_TRUE(agents.State(id).pathPending);
  EXPECT_TRUE(std::isinf(agents.State(id).remainingDistance));

  agents.Step(kDt);
  NavAgentState s = agents.State(id);
  EXPECT_TRUE(s.hasPath);
  EXPECT_FALSE(s.pathPending);
  EXPECT_EQ(s.pathStatus, NavPathStatus::Complete);
  // Round the wall's end at x = 6 and back: far longer than the blocked straight line.
  EXPECT_GT(s.remainingDistance, 25.0f);

  float previous = s.remainingDistance;
  float shortestGapToWall = 100.0f;
  for (float t = 0.0f; t < 30.0f && s.hasPath; t += kDt) {
    agents.Step(kDt);
    s = agents.State(id);
    if (!s.hasPath) break;
    EXPECT_LE(s.remainingDistance, previous + 1e-3f);
    previous = s.remainingDistance;
    if (s.position.x < 6.0f) shortestGapToWall = std::min(shortestGapToWall, std::abs(s.position.z) - 0.5f);
  }
  EXPECT_FALSE(s.hasPath);
  EXPECT_EQ(s.pathStatus, NavPathStatus::Complete);
  EXPECT_LT(FlatDistance(s.position, goal), 0.05f);
  EXPECT_EQ(s.remainingDistance, 0.0f);
  EXPECT_EQ(s.velocity, Vec3(0.0f));
  // Kept on the mesh, which stays an agent radius clear of the wall.
  EXPECT_GT(shortestGapToWall, 0.3f);
}

TEST_F(NavAgentsTest, UnreachableIslandGivesAPartialPathToTheNearestPoint) {
  const AgentId id = agents.Add({0, 0, 5});
  ASSERT_TRUE(agents.SetDestination(id, {16, 0, 5}));
  agents.Step(kDt);
  EXPECT_EQ(agents.State(id).pathStatus, NavPathStatus::Partial);
  EXPECT_TRUE(agents.State(id).hasPath);

  RunUntilSettled(id);
  const NavAgentState s = agents.State(id);
  EXPECT_FALSE(s.hasPath);
  EXPECT_EQ(s.pathStatus, NavPathStatus::Partial);
  // The main floor's walkable edge, an eroded agent radius (0.6 to 0.8 m) in from x = 10, right
  // across from the destination (snapped onto the island).
  EXPECT_GT(s.position.x, 9.1f);
  EXPECT_LT(s.position.x, 9.5f);
  EXPECT_NEAR(s.position.z, s.destination.z, 0.05f);
}

TEST_F(NavAgentsTest, HaltsAtTheStoppingDistance) {
  struct Case {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
    bool keepsPath;
    float minDistanceToEnd;
    float maxDistanceToEnd;
  };
  // Without auto braking the agent brakes only once at the stopping point (or the end) and
  // coasts on: 3.5 m/s at 8 m/s² carries it about 0.77 m further.
  const Case cases[] = {
      {"brakes to the stopping point", 2.0f, true, true, 1.99f, 2.01f},
      {"brakes at the stopping point", 2.0f, false, true, 1.0f, 1.5f},
      {"brakes to the end", 0.0f, true, false, 0.0f, 0.05f},
      {"coasts past the end", 0.0f, false, false, 0.5f, 1.0f},
  };
  const Vec3 end{8, 0, -5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavAgentParams params{.stoppingDistance = c.stoppingDistance, .autoBraking = c.autoBraking};
    const AgentId id = agents.Add({-8, 0, -5}, engine::kIdentity, params);
    ASSERT_TRUE(agents.SetDestination(id, end));
    RunUntilSettled(id);
    const NavAgentState s = agents.State(id);
    EXPECT_EQ(s.velocity, Vec3(0.0f));
    EXPECT_EQ(s.hasPath, c.keepsPath);
    EXPECT_GE(FlatDistance(s.position, end), c.minDistanceToEnd);
    EXPECT_LE(FlatDistance(s.position, end), c.maxDistanceToEnd);
    EXPECT_NEAR(s.remainingDistance, c.keepsPath ? FlatDistance(s.position, end) : 0.0f, 0.05f);
    // How game code asks whether the agent got there.
    EXPECT_LE(s.remainingDistance, c.stoppingDistance);
    agents.Remove(id);
  }
}

// Up a slope the path is longer than its ground plan: where the agent stops and the distance it
// reports must be measured alike, or an agent halted at its stopping distance never reads as there.
TEST(NavAgentsSlopeTest, AnAgentHaltedAtItsStoppingDistanceReadsAsThereOnASlope) {
  engine::LogCapture log;
  NavGeometry level;
  level.AddFloor(-10, -5, 0, 5);
  level.AddQuad({0, 0, -5}, {10, 3, -5}, {10, 3, 5}, {0, 0, 5}, engine::kUp);  // about 17 degrees
  engine::NavMeshResult result = NavMesh::Build(level.vertices, level.indices);
  ASSERT_TRUE(result.Ok()) << result.status.detail;
  NavAgents agents(*result.value);
  for (const float stoppingDistance : {0.5f, 2.0f}) {
    SCOPED_TRACE(stoppingDistance);
    const AgentId id = agents.Add({-8, 0, 0}, engine::kIdentity, {.stoppingDistance = stoppingDistance});
    ASSERT_TRUE(agents.SetDestination(id, {8, 2.4f, 0}));
    NavAgentState s = agents.State(id);
    for (int i = 0; i < 1500 && (s.pathPending || s.velocity != Vec3(0.0f)); ++i) {
      agents.Step(kDt);
      s = agents.State(id);
    }
    EXPECT_EQ(s.velocity, Vec3(0.0f));
    EXPECT_TRUE(s.hasPath);
    EXPECT_GT(s.position.y, 1.5f) << "it stopped on the slope";
    EXPECT_LE(s.remainingDistance, stoppingDistance);
    EXPECT_GT(s.remainingDistance, stoppingDistance - 0.05f);
    agents.Remove(id);
  }
}

TEST_F(NavAgentsTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
  const AgentId id = agents.Add({-8, 0, -5});
  ASSERT_TRUE(agents.SetDestination(id, {8, 0, -5}));
  for (int i = 0; i < 50; ++i) agents.Step(kDt);
  EXPECT_NEAR(engine::Length(agents.State(id).velocity), 3.5f, 0.01f);

  NavAgentParams params = agents.Params(id);
  params.isStopped = true;
  agents.SetParams(id, params);
  // 3.5 m/s at 8 m/s² takes under half a second to shed.
  for (int i = 0; i < 25; ++i) agents.Step(kDt);
  const NavAgentState stopped = agents.State(id);
  EXPECT_EQ(stopped.velocity, Vec3(0.0f));
  EXPECT_TRUE(stopped.hasPath);
  EXPECT_GT(stopped.remainingDistance, 5.0f);
  for (int i = 0; i < 50; ++i) agents.Step(kDt);
  EXPECT_EQ(agents.State(id).position, stopped.position);

  params.isStopped = false;
  agents.SetParams(id, params);
  RunUntilSettled(id);
  EXPECT_FALSE(agents.State(id).hasPath);
  EXPECT_LT(FlatDistance(agents.State(id).position, {8, 0, -5}), 0.05f);
}

TEST_F(NavAgentsTest, RemovedAgentIdIsInvalid) {
  const AgentId first = agents.Add({-5, 0, -5});
  agents.Remove(first);
  EXPECT_FALSE(agents.IsValid(first));
  EXPECT_EQ(agents.Count(), 0);

  const AgentId second = agents.Add({5, 0, -5});
  EXPECT_EQ(second.index, first.index);  // the slot is reused under a new generation
  EXPECT_NE(second, first);
  EXPECT_TRUE(agents.IsValid(second));
  EXPECT_FALSE(agents.IsValid(first));

  EXPECT_FALSE(agents.SetDestination(first, {0, 0, -5}));
  EXPECT_EQ(agents.State(first).isOnNavMesh, false);
  agents.Remove(first);
  EXPECT_EQ(agents.Count(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SetDestination on an invalid agent id"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Remove on an invalid agent id"));
  EXPECT_EQ(agents.State(second).position.x, 5.0f);
}

TEST_F(NavAgentsTest, PlacementSnapsToTheMeshOrLeavesTheAgentOff) {
  const AgentId near = agents.Add({-3, 1.0f, -3}, engine::kIdentity, {.baseOffset = 0.5f});
  NavAgentState s = agents.State(near);
  EXPECT_TRUE(s.isOnNavMesh);
  EXPECT_NEAR(s.position.y, 0.5f, 0.15f);  // the surface, raised by the base offset
  EXPECT_TRUE(agents.Warp(near, s.position));
  EXPECT_EQ(agents.State(near).position, s.position);

  const AgentId far = agents.Add({0, 10, -5});
  EXPECT_FALSE(agents.State(far).isOnNavMesh);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "off the mesh"));
  EXPECT_FALSE(agents.SetDestination(far, {0, 0, -8}));
  agents.Step(kDt);
  EXPECT_EQ(agents.State(far).position, Vec3(0, 10, -5));

  EXPECT_TRUE(agents.Warp(far, {0, 0.5f, -5}));
  EXPECT_TRUE(agents.State(far).isOnNavMesh);
  EXPECT_TRUE(agents.SetDestination(far, {0, 0, -8}));
}

TEST_F(NavAgentsTest, DestinationFarFromTheMeshIsRefusedAndThePathKept) {
  const AgentId id = agents.Add({-8, 0, -5});
  ASSERT_TRUE(agents.SetDestination(id, {8, 0, -5}));
  agents.Step(kDt);
  EXPECT_FALSE(agents.SetDestination(id, {8, 20, -5}));
  const NavAgentState s = agents.State(id);
  EXPECT_TRUE(s.hasPath);
  EXPECT_FALSE(s.pathPending);
  EXPECT_NEAR(s.destination.x, 8.0f, 0.01f);
}

TEST_F(NavAgentsTest, PathsBeyondTheStepBudgetWaitForTheNextStep) {
  NavAgents limited(mesh, {.maxPathsPerStep = 1});
  const AgentId a = limited.Add({-8, 0, -5});
  const AgentId b = limited.Add({-8, 0, -7});
  ASSERT_TRUE(limited.SetDestination(a, {8, 0, -5}));
  ASSERT_TRUE(limited.SetDestination(b, {8, 0, -7}));
  limited.Step(kDt);
  EXPECT_NE(limited.State(a).pathPending, limited.State(b).pathPending);
  limited.Step(kDt);
  EXPECT_TRUE(limited.State(a).hasPath && limited.State(b).hasPath);

  // A new destination while walking: the old path is followed, marked stale, until replanned.
  ASSERT_TRUE(limited.SetDestination(a, {8, 0, -3}));
  NavAgentState s = limited.State(a);
  EXPECT_TRUE(s.hasPath && s.pathPending && s.isPathStale);
  limited.Step(kDt);
  s = limited.State(a);
  EXPECT_FALSE(s.isPathStale);
  EXPECT_GT(engine::Length(s.velocity), 0.0f);
}

TEST_F(NavAgentsTest, TurnsTowardTheDirectionOfTravelAtTheAngularSpeed) {
  const AgentId id = agents.Add({-8, 0, -5}, engine::kIdentity, {.angularSpeed = 90.0f});  // facing +z
  ASSERT_TRUE(agents.SetDestination(id, {8, 0, -5}));                                      // travel +x
  agents.Step(kDt);
  agents.Step(kDt);
  const float turned = engine::Angle(engine::kIdentity, agents.State(id).rotation);
  EXPECT_GT(turned, 0.0f);
  EXPECT_LE(turned, 90.0f * 2 * kDt + 0.01f);
  for (int i = 0; i < 75; ++i) agents.Step(kDt);
  const Vec3 facing = agents.State(id).rotation * engine::kForward;
  EXPECT_LT(engine::Angle(facing, engine::kRight), 1.0f);
}

// Every single-field read against the whole state, at the moments the derived fields differ:
// planned and not yet planned, walking (with an offset pivot), and for a removed id.
void ExpectFieldsMatchState(const NavAgents& agents, AgentId id) {
  const NavAgentState s = agents.State(id);
  EXPECT_EQ(agents.Position(id), s.position);
  EXPECT_EQ(agents.Rotation(id), s.rotation);
  EXPECT_EQ(agents.Velocity(id), s.velocity);
  EXPECT_EQ(agents.Destination(id), s.destination);
  EXPECT_EQ(agents.RemainingDistance(id), s.remainingDistance);
  EXPECT_EQ(agents.PathStatus(id), s.pathStatus);
  EXPECT_EQ(agents.HasPath(id), s.hasPath);
  EXPECT_EQ(agents.PathPending(id), s.pathPending);
  EXPECT_EQ(agents.IsPathStale(id), s.isPathStale);
  EXPECT_EQ(agents.IsOnNavMesh(id), s.isOnNavMesh);
}

TEST_F(NavAgentsTest, SingleFieldReadsAgreeWithTheWholeState) {
  const AgentId id = agents.Add({-6, 0, -6}, engine::kIdentity, {.baseOffset = 0.5f});
  ExpectFieldsMatchState(agents, id);
  ASSERT_TRUE(agents.SetDestination(id, {-6, 0, 6}));
  ExpectFieldsMatchState(agents, id);  // pending: the remaining distance reads infinity
  for (int i = 0; i < 20; ++i) agents.Step(kDt);
  ExpectFieldsMatchState(agents, id);
  ASSERT_TRUE(agents.SetDestination(id, {6, 0, 6}));
  ExpectFieldsMatchState(agents, id);  // a path for the old destination: stale
  EXPECT_TRUE(agents.IsPathStale(id));
  agents.Remove(id);
  ExpectFieldsMatchState(agents, id);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "HasPath on an invalid agent id"));
}

}  // namespace
