// Running: how a run ends by customState and customHitState, the 1.2 m rule, laps, random runs
// after an alert, and runs after the target.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::AiBehavior;
using game::ControlType;
using game::CustomAfterHitState;
using game::CustomHitState;
using game::CustomStartState;
using game::EnemyAI;
using testing_support::Near;

class RunTest : public testing_support::SoldierFixture {
protected:
  // A soldier at the origin that runs along `points` from its opening state `state`.
  EnemyAI& MakeRunner(CustomStartState state, std::vector<Vec3> points) {
    EnemyAI& soldier = MakeSoldier("Runner", {0.0f, 0.0f, 0.0f});
    soldier.customState = state;
    soldier.runBehavior.runDelay = 1.0f;
    // The points are named R0, R1 and so on in route order. An empty list leaves runPath empty,
    // which the chase test relies on.
    for (size_t i = 0; i < points.size(); ++i) {
      soldier.runBehavior.runPath.emplace_back(&MakePoint("R" + std::to_string(i), points[i]));
    }
    return soldier;
  }
};

// One row of the table of endings: how the soldier is set up, and which state and waypoint index
// it must have right after the ending is applied.
struct EndingCase {
  const char* name;
  bool isHit;
  CustomStartState customState;
  CustomHitState customHitState;
  AiBehavior after;
  int nextWayPoint;  // 0: another lap
};

// Joins the soldier fixture with the table, so that each row gets a fresh world and a soldier of
// its own.
class RunEndingTest : public RunTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(RunEndingTest, TheRunEndsByCustomStateOrOnceHitByCustomHitState) {
  const EndingCase& c = GetParam();
  EnemyAI& soldier = MakeSoldier("Runner", {0.0f, 0.0f, 0.0f});
  Step();  // started
  // The case is applied only after the starting step, so the soldier's start does not act on it
  // and the state Run can be set by hand.
  soldier.customState = c.customState;
  soldier.customHitState = c.customHitState;
  soldier.IsHit = c.isHit;
  soldier.aiBehavior(AiBehavior::Run);
  // The 2 is a marker. An ending that leaves Run keeps it, while another lap sets it back to 0, so
  // StartRunAndIdle expects 2 and StartRunAndRun expects 0.
  soldier.runBehavior._nextWayPoint = 2;
  // The matching method is called directly, with no step before the checks, so the result comes
  // from that method alone.
  if (c.isHit) {
    soldier.runBehavior.SetStateAfterRunOnHit();
  } else {
    soldier.runBehavior.SetStateAfterRunOnstart();
  }
  EXPECT_EQ(soldier.aiBehavior(), c.after);
  EXPECT_EQ(soldier.runBehavior._nextWayPoint, c.nextWayPoint);
}

// These fill the field that the row is not about, so that every row names both fields.
constexpr auto kAny = CustomHitState::Scared;
constexpr auto kAnyStart = CustomStartState::Idle;

// HitRunAndRun pairs the hit state with RunAndSalute on purpose: by customState the run would end
// in Salute, so the expected Run with index 0 shows that customHitState decides after a hit.
// StartOther shows that a customState without an ending of its own runs another lap, as RunAndRun
// does.
INSTANTIATE_TEST_SUITE_P(
    Endings, RunEndingTest,
    testing::Values(EndingCase{"StartRunAndIdle", false, CustomStartState::RunAndIdle, kAny, AiBehavior::Idle, 2},
                    EndingCase{"StartRunAndShoot", false, CustomStartState::RunAndShoot, kAny, AiBehavior::Scared, 2},
                    EndingCase{"StartRunAndSalute", false, CustomStartState::RunAndSalute, kAny, AiBehavior::Salute, 2},
                    EndingCase{"StartShoot", false, CustomStartState::Shoot, kAny, AiBehavior::Shoot, 2},
                    EndingCase{"StartRunAndRun", false, CustomStartState::RunAndRun, kAny, AiBehavior::Run, 0},
                    EndingCase{"StartOther", false, CustomStartState::Patrolling, kAny, AiBehavior::Run, 0},
                    EndingCase{"HitScared", true, kAnyStart, CustomHitState::Scared, AiBehavior::Scared, 2},
                    EndingCase{"HitIdle", true, kAnyStart, CustomHitState::Idle, AiBehavior::Idle, 2},
                    EndingCase{"HitRunAndIdle", true, kAnyStart, CustomHitState::RunAndIdle, AiBehavior::Idle, 2},
                    EndingCase{"HitRunAndShoot", true, kAnyStart, CustomHitState::RunAndShoot, AiBehavior::Scared, 2},
                    EndingCase{"HitRunAndRun", true, CustomStartState::RunAndSalute, CustomHitState::RunAndRun,
                               AiBehavior::Run, 0}),
    [](const testing::TestParamInfo<EndingCase>& p) { return std::string(p.param.name); });

TEST_F(RunTest, ASaluteRunEndsWithin1Point2MetresAndTurnsIdleAFrameLater) {
  EnemyAI& soldier = MakeRunner(CustomStartState::RunAndSalute, {{10.0f, 0.0f, 0.0f}});
  StepPastFindPlayer();
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Run);
  const Vec3 point(10.0f, 0.0f, 0.0f);
  // The count bounds the wait. If the run never ends, the loop gives up and the assertion after it
  // fails instead of the test hanging.
  for (int i = 0; i < 500 && soldier.aiBehavior() == AiBehavior::Run; ++i) Step();
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Salute);
  const float distance = engine::Distance(soldier.transform().Position(), point);
  // The run must end in the first step that finds the soldier nearer than 1.2 m. The band down to
  // 0.9 m leaves room for the ground covered within that step.
  EXPECT_LT(distance, 1.2f);
  EXPECT_GT(distance, 0.9f);  // it ended on coming near, not on arriving
  Step(2);                    // the salute, then a frame
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
}

TEST_F(RunTest, AnAgentHaltingBeyond1Point2MetresNeitherEndsNorAdvances) {
  EnemyAI& soldier = MakeRunner(CustomStartState::RunAndIdle, {{8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 8.0f}});
  // The agent now stops 2 m short of its destination, so it never comes within the 1.2 m that
  // would count as reaching the point.
  AgentOf(soldier).stoppingDistance = 2.0f;
  StepPastFindPlayer();
  // At 4 m/s the 6 m to the halting place take about 1.5 s, so for most of this time the soldier
  // is standing still and still counts as running.
  StepSeconds(8.0);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Run);
  EXPECT_EQ(soldier.runBehavior._currentWayPoint, 0);
  // With the point at x = 8 and a stopping distance of 2 m, the soldier rests near x = 6.
  EXPECT_NEAR(engine::Distance(soldier.transform().Position(), Vec3(8.0f, 0.0f, 0.0f)), 2.0f, 0.3f);
}

TEST_F(RunTest, RunAndRunShuttlesBetweenTheFirstTwoPoints) {
  EnemyAI& soldier =
      MakeRunner(CustomStartState::RunAndRun, {{6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 6.0f}});
  StepPastFindPlayer();
  std::vector<int> visited;
  // Four visits are enough to tell the shuttle 0, 1, 0, 1 from a full lap, which would read 0, 1,
  // 2, 0.
  for (int i = 0; i < 2000 && visited.size() < 4; ++i) {
    Step();
    for (int p = 0; p < 3; ++p) {
      const Vec3 at = soldier.runBehavior.runPath[static_cast<size_t>(p)]->transform().Position();
      // The points lie at least 6 m apart, so a radius of 0.5 m can match only one of them at a
      // time.
      const bool near = engine::Distance(soldier.transform().Position(), at) < 0.5f;
      // The soldier is near a point for several steps in a row. Comparing with the last entry
      // records such a stay once, yet still allows a return to the same point later.
      if (near && (visited.empty() || visited.back() != p)) visited.push_back(p);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Run);
}

// Alerted while idle with RunAndShoot and random runs: off to a mesh point no further than
// runRadiusMax, scared on coming within 2 m of it, then on by customAfterHitState.
TEST_F(RunTest, AnAlertedSoldierRunsToARandomPointThenCowersAndSits) {
  // The fixture selects Drone in its constructor, so the mode is changed here before the player
  // and the soldier exist.
  SelectControlType(ControlType::Sniper);
  MakePlayer({25.0f, 0.0f, 25.0f});  // the target, far out of sensor range
  EnemyAI& soldier = MakeSoldier("Runner", {0.0f, 0.0f, 0.0f});
  soldier.customHitState = CustomHitState::RunAndShoot;
  soldier.customAfterHitState = CustomAfterHitState::Sit;
  soldier.runBehavior.randomposition = true;
  soldier.runBehavior.runRadiusMin = 4.0f;
  soldier.runBehavior.runRadiusMax = 8.0f;
  StepPastFindPlayer();
  soldier.OnRayCastAlertReceived();
  // No step lies between the alert and this check, so the alert itself must switch the state to
  // Run.
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Run);
  for (int i = 0; i < 1000 && soldier.aiBehavior() == AiBehavior::Run; ++i) Step();
  ASSERT_EQ(soldier.aiBehavior(), AiBehavior::Scared);
  const Vec3 destination = soldier.runBehavior.getRandomPos;
  // The limit is two radii, 2 x 8 m, as for random patrol points. The height is dropped, so only
  // the distance across the floor counts.
  EXPECT_LE(engine::Distance(Vec3(destination.x, 0.0f, destination.z), Vec3(0.0f)), 16.0f);
  EXPECT_LT(engine::Distance(soldier.transform().Position(), destination), 2.0f);
  // The flag is cleared when the run ends, but getRandomPos keeps its value, which is why the
  // destination can still be read above.
  EXPECT_FALSE(soldier.runBehavior.hasRandomPosition);
  StepSeconds(0.6);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Sit);
}

TEST_F(RunTest, AChaseRunHeadsForTheTargetAndIdlesWithoutOne) {
  // The route is empty because a chase takes its destination from the target.
  EnemyAI& soldier = MakeRunner(CustomStartState::RunAndIdle, {});
  soldier.runBehavior.isChase = true;
  GameObject& quarry = MakePoint("Quarry", {10.0f, 0.0f, 5.0f});
  soldier.target = &quarry;  // authored: FindPlayer leaves a Drone-mode rifleman's target be
  StepPastFindPlayer();
  StepSeconds(1.0);
  EXPECT_TRUE(Near(AgentOf(soldier).destination(), quarry.transform().Position(), 0.2f));
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Run);
  // Both fields change between two steps, so the single step that follows meets the missing target
  // and the path reset together.
  soldier.target.Reset();
  soldier.runBehavior.resetPath = true;
  Step();
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
}

}  // namespace
