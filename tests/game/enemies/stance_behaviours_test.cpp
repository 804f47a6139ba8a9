// Standing, sitting, saluting and cowering.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "tests/game/enemies/soldier_fixture.h"

namespace {

using engine::Vec3;
using game::AiBehavior;
using game::CustomAfterHitState;
using game::EnemyAI;

// Puts a started soldier into one stance at a time and reads the result from its agent, its
// animator flags and its current behaviour. Each test sets up a state, then either calls a method
// of the soldier directly or sets aiBehavior and steps the world, which lets the dispatcher run
// the stance. The cowering cases add a table of follow-up states, and the last test measures a
// single turn made outside any step.
class StanceTest : public testing_support::SoldierFixture {
protected:
  // A soldier at the origin that has started (its opening is Idle).
  EnemyAI& MakeStarted() {
    EnemyAI& soldier = MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    Step();
    return soldier;
  }
};

TEST_F(StanceTest, IdleHaltsOnTheGroundAndEasesTheBlendToStanding) {
  EnemyAI& soldier = MakeStarted();
  engine::Animator& animator = AnimatorOf(soldier);
  // The offset, Blend, Scared and root motion all start away from the values Idle leaves, so the
  // checks on them pass only if Idle itself wrote them.
  AgentOf(soldier).baseOffset = 0.5f;
  animator.SetFloat(soldier.Blend, 1.0f);
  animator.SetBool(soldier.Scared, true);
  animator.applyRootMotion = true;
  soldier.idleBehaviour.Idle();
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_FLOAT_EQ(AgentOf(soldier).baseOffset, 0.0f);
  EXPECT_FALSE(animator.GetBool(soldier.Scared));
  EXPECT_TRUE(animator.GetBool(soldier.Locomotion));
  EXPECT_FALSE(animator.applyRootMotion);
  const float first = animator.GetFloat(soldier.Blend);
  EXPECT_LT(first, 1.0f);
  Step(50);  // the dispatcher keeps running Idle
  EXPECT_LT(animator.GetFloat(soldier.Blend), 0.05f);
}

TEST_F(StanceTest, SitLiftsTheBodyHalfAMetre) {
  EnemyAI& soldier = MakeStarted();
  soldier.aiBehavior(AiBehavior::Sit);
  Step();
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_FLOAT_EQ(AgentOf(soldier).baseOffset, 0.5f);
  EXPECT_TRUE(AnimatorOf(soldier).GetBool(soldier.Sit));
  EXPECT_FALSE(AnimatorOf(soldier).applyRootMotion);
}

TEST_F(StanceTest, ASaluteReturnsToIdleAFrameLater) {
  EnemyAI& soldier = MakeStarted();
  soldier.aiBehavior(AiBehavior::Salute);
  // Called directly, with no step, so the moment between the salute and the return to Idle can be
  // read; after Step both behaviour and flag are already reset.
  soldier.EnemySalute.Salute();
  EXPECT_TRUE(AnimatorOf(soldier).GetBool(soldier.Salute));
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Salute);
  Step();
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Idle);
  EXPECT_FALSE(AnimatorOf(soldier).GetBool(soldier.Salute));  // reset for the next salute
}

struct AfterHitCase {
  CustomAfterHitState afterHit;
  AiBehavior next;
};

class ScaredTest : public StanceTest, public testing::WithParamInterface<AfterHitCase> {};

TEST_P(ScaredTest, HalfASecondOfCoweringLeadsOnByCustomAfterHitState) {
  EnemyAI& soldier = MakeStarted();
  soldier.target = &MakePoint("Threat", {10.0f, 0.0f, 0.0f});
  soldier.customAfterHitState = GetParam().afterHit;
  soldier.aiBehavior(AiBehavior::Scared);
  Step();
  EXPECT_TRUE(AnimatorOf(soldier).GetBool(soldier.Scared));
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  // One step plus 0.4 s is still short of the half second; 0.2 s more makes just over 0.6 s, which
  // is past it.
  StepSeconds(0.4);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Scared);
  StepSeconds(0.2);
  EXPECT_EQ(soldier.aiBehavior(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(NextState, ScaredTest,
                         testing::Values(AfterHitCase{CustomAfterHitState::Shoot, AiBehavior::Aim},
                                         AfterHitCase{CustomAfterHitState::Idle, AiBehavior::Idle},
                                         AfterHitCase{CustomAfterHitState::Patrolling, AiBehavior::Patrolling},
                                         AfterHitCase{CustomAfterHitState::Sit, AiBehavior::Sit}));

TEST_F(StanceTest, WithoutATargetTheSoldierCowersOn) {
  EnemyAI& soldier = MakeStarted();
  soldier.customAfterHitState = CustomAfterHitState::Idle;
  soldier.aiBehavior(AiBehavior::Scared);
  StepSeconds(1.0);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Scared);
  // With no routine left running, nothing is pending that could still end the cowering later.
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(StanceTest, TurningTowardTheTargetIsOneSmallStepByTheFrameTime) {
  EnemyAI& soldier = MakeStarted();
  soldier.target = &MakePoint("Threat", {10.0f, 0.0f, 0.0f});  // 90 degrees to the right
  soldier.transform().SetRotation(engine::kIdentity);
  soldier.TurnTowardTarget();  // outside a step the frame time is 0.02 s
  // The turn covers a share of the angle equal to the frame time: 90 * 0.02 = 1.8 degrees.
  EXPECT_NEAR(engine::Angle(soldier.transform().Rotation(), engine::kIdentity), 90.0f * 0.02f, 0.05f);
}

}  // namespace
