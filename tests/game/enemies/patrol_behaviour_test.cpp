// Patrolling: the route walked in order with its pauses, the scared hold, the sensor break-off,
// and random destinations.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "tests/game/enemies/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::AiBehavior;
using game::CustomStartState;
using game::EnemyAI;

// Each test sets up its soldier completely before the first step, so the opening state, the route
// and the pause are already in place when the soldier starts.
class PatrolTest : public testing_support::SoldierFixture {
protected:
  // A patrolling soldier at the origin on a triangle route, 1 s pause at each point.
  EnemyAI& MakePatrol() {
    EnemyAI& soldier = MakeSoldier("Patrol", {0.0f, 0.0f, 0.0f});
    soldier.customState = CustomStartState::Patrolling;
    soldier.patrolBehaviour.patrolDelay = 1.0f;
    // From the origin the legs measure 8 m to P0, 8 m to P1, 8 m to P2 and about 11.3 m back to
    // P0. The path keeps references to the point objects, so moving a point moves the route.
    soldier.patrolBehaviour.patrolPath = {&MakePoint("P0", {8.0f, 0.0f, 0.0f}), &MakePoint("P1", {8.0f, 0.0f, 8.0f}),
                                          &MakePoint("P2", {0.0f, 0.0f, 8.0f})};
    return soldier;
  }
};

TEST_F(PatrolTest, TheRouteIsWalkedInOrderAndLoopsWithAPauseAtEachPoint) {
  EnemyAI& soldier = MakePatrol();
  StepPastFindPlayer();
  engine::NavMeshAgent& agent = AgentOf(soldier);
  EXPECT_GE(soldier.patrolBehaviour.patrolSpeed, 2.0f);
  EXPECT_LE(soldier.patrolBehaviour.patrolSpeed, 4.0f);

  // One walk between two points as seen from outside. An `arrived` of -1 means the agent is still
  // on its way.
  struct Leg {
    int point;
    double departed;  // when the destination was set [s]
    double arrived;   // when the agent stopped there [s]
  };
  // The soldier already set off during StepPastFindPlayer, so the first leg is opened by hand. Its
  // `departed` is later than the real start, which does no harm because only the departures of
  // later legs are compared.
  std::vector<Leg> legs{{soldier.patrolBehaviour._currentWayPoint, engine::Time::time(), -1.0}};
  Vec3 lastDestination = soldier.patrolBehaviour.waypointPos;
  // The loop ends when the fifth leg opens, which takes four arrivals and four pauses. At 2 m/s
  // the 35.3 m take about 18 s and the pauses 4 s, well inside the 60 s limit that keeps a stuck
  // soldier from looping forever.
  while (legs.size() < 5 && engine::Time::time() < 60.0) {
    Step();
    Leg& leg = legs.back();
    // A path that is still pending also reads as no path, so both are checked. Testing for a
    // negative value keeps the first moment of rest and not the last.
    if (leg.arrived < 0.0 && !agent.hasPath() && !agent.pathPending()) leg.arrived = engine::Time::time();
    // A departure is recognised by the changed destination, so neighbouring points of the route
    // must lie at different positions.
    if (soldier.patrolBehaviour.waypointPos != lastDestination) {
      lastDestination = soldier.patrolBehaviour.waypointPos;
      legs.push_back({soldier.patrolBehaviour._currentWayPoint, engine::Time::time(), -1.0});
    }
  }
  ASSERT_EQ(legs.size(), 5u);
  const int order[] = {0, 1, 2, 0, 1};
  for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i].point, order[i]) << "leg " << i;
  // The last leg has only just begun and has no arrival, so it is left out. An arrival at 6.0 s
  // must be followed by a departure between 5.9 + 1.0 and 6.1 + 1.0 s.
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    ASSERT_GT(legs[i].arrived, 0.0) << "leg " << i << " never arrived";
    EXPECT_NEAR(legs[i + 1].departed - legs[i].arrived, 1.0, 0.1) << "pause after leg " << i;
  }
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Patrolling);
}

TEST_F(PatrolTest, AnOpponentInSensorRangeBreaksThePatrolOffIntoShoot) {
  EnemyAI& soldier = MakePatrol();
  StepPastFindPlayer();
  StepSeconds(1.0);
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Patrolling);
  // The body stands 5 m away, within the 10 m sensorRange the fixture sets, and on layer 14, which
  // the soldier's sensor detects.
  GameObject& opponent = MakeFriendlyBody("Friendly", soldier.transform().Position() + Vec3(0.0f, 0.0f, 5.0f));
  Step(2);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
  EXPECT_EQ(soldier.target.Get(), &opponent);
}

TEST_F(PatrolTest, ASoldierStillInItsScaredClipNeitherWalksOnNorLooksOut) {
  EnemyAI& soldier = MakePatrol();
  StepPastFindPlayer();
  StepSeconds(0.5);
  engine::NavMeshAgent& agent = AgentOf(soldier);
  ASSERT_TRUE(agent.hasPath());
  agent.isStopped(true);
  AnimatorOf(soldier).Play("Scared");
  AnimatorOf(soldier).SetBool(soldier.Scared, true);  // keeps the clip going
  MakeFriendlyBody("Friendly", soldier.transform().Position() + Vec3(0.0f, 0.0f, 3.0f));
  // Patrol() is called directly and no step follows, so the checks see what this one call does
  // with a friendly body 3 m away.
  soldier.patrolBehaviour.Patrol();
  EXPECT_TRUE(agent.isStopped());
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Patrolling);
  EXPECT_FALSE(soldier.target);
}

TEST_F(PatrolTest, WithoutRouteOrRandomPointsTheSoldierStandsInPatrolling) {
  EnemyAI& soldier = MakeSoldier("Patrol", {0.0f, 0.0f, 0.0f});
  soldier.customState = CustomStartState::Patrolling;
  StepPastFindPlayer();
  const Vec3 start = soldier.transform().Position();
  StepSeconds(1.0);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Patrolling);
  EXPECT_FALSE(AgentOf(soldier).hasPath());
  EXPECT_LT(engine::Distance(soldier.transform().Position(), start), 0.01f);
}

TEST_F(PatrolTest, RandomDestinationsLieOnTheMeshOrKeepTheCurrentOne) {
  EnemyAI& soldier = MakeSoldier("Patrol", {0.0f, 0.0f, 0.0f});
  soldier.patrolBehaviour.runRadiusMin = 5.0f;
  soldier.patrolBehaviour.runRadiusMax = 10.0f;
  Step();
  // The destinations are random, so twenty draws are checked against the bounds instead of one
  // against a fixed point.
  for (int i = 0; i < 20; ++i) {
    const Vec3 point = soldier.patrolBehaviour.SetNewRandomDestination();
    EXPECT_NEAR(point.y, 0.0f, 0.2f);                       // on the floor
    EXPECT_LE(engine::Distance(point, Vec3(0.0f)), 20.0f);  // within r of a point within r
  }
  // Far above the floor no mesh point lies within reach: the destination stays.
  soldier.patrolBehaviour.waypointPos = {1.0f, 2.0f, 3.0f};
  // The odd waypoint (1, 2, 3) set before is no point on the floor, so getting exactly it back
  // shows that no new destination was drawn.
  soldier.transform().SetPosition({0.0f, 100.0f, 0.0f});
  EXPECT_EQ(soldier.patrolBehaviour.SetNewRandomDestination(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(PatrolTest, RandomPatrolWalksToMeshPoints) {
  EnemyAI& soldier = MakeSoldier("Patrol", {0.0f, 0.0f, 0.0f});
  soldier.customState = CustomStartState::Patrolling;
  soldier.patrolBehaviour.randomposition = true;
  soldier.patrolBehaviour.runRadiusMin = 4.0f;
  soldier.patrolBehaviour.runRadiusMax = 8.0f;
  StepPastFindPlayer();
  const Vec3 first = soldier.patrolBehaviour.waypointPos;
  EXPECT_GT(engine::Distance(first, Vec3(0.0f)), 0.0f);
  // Two radii of 8 m put a point at most 16 m away. At 2 m/s, the lowest patrolSpeed the route
  // test accepts, 12 s cover 24 m, which leaves time for the pause.
  StepSeconds(12.0);
  EXPECT_NE(soldier.patrolBehaviour.waypointPos, first);  // arrived, paused and went on
}

}  // namespace
