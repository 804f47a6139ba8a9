// The state Shoot as far as it is built: leaving it without a target or when the target is
// dead, aiming, and the magazine with its reload.
#include <gtest/gtest.h>

#include "game/enemies/enemy_damage_script.h"
#include "tests/game/enemies/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::AiBehavior;
using game::CustomStartState;
using game::EnemyAI;
using game::EnemyDamageScript;

class ShootTest : public testing_support::SoldierFixture {
protected:
  // A soldier at the origin in Shoot with `target`; Fire runs in its first step.
  EnemyAI& MakeShooter(CustomStartState customState, GameObject* target) {
    EnemyAI& soldier = MakeSoldier("Shooter", {0.0f, 0.0f, 0.0f});
    soldier.customState = customState;
    soldier.aiBehavior(AiBehavior::Shoot);
    soldier.target = target;
    return soldier;
  }

  // Another soldier's head hit box, 8 m away; the soldier's health is `health`.
  GameObject& MakeHitBox(float health) {
    EnemyAI& other = MakeSoldier("Other", {0.0f, 0.0f, 8.0f});
    GameObject& head = other.gameObject().CreateChild("Head");
    head.AddComponent<EnemyDamageScript>().bodypart = EnemyDamageScript::Bodypart::Head;
    Step();
    other.healthBehavior.currentHealth = health;
    return head;
  }
};

struct NoTargetCase {
  CustomStartState customState;
  AiBehavior next;
};

class NoTargetTest : public ShootTest, public testing::WithParamInterface<NoTargetCase> {};

// As the opening action (the physics step itself turns a Shoot without target into Idle first).
TEST_P(NoTargetTest, WithoutATargetFireLeavesShoot) {
  EnemyAI& soldier = MakeSoldier("Shooter", {0.0f, 0.0f, 0.0f});
  soldier.customState = GetParam().customState;
  Step();
  soldier.aiBehavior(AiBehavior::Shoot);
  soldier.shootBehavior.Fire();
  EXPECT_EQ(soldier.aiBehavior(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Fire, NoTargetTest,
                         testing::Values(NoTargetCase{CustomStartState::Patrolling, AiBehavior::Patrolling},
                                         NoTargetCase{CustomStartState::Idle, AiBehavior::Idle},
                                         NoTargetCase{CustomStartState::ChaseEnemy, AiBehavior::Idle}));

struct DeadTargetCase {
  CustomStartState customState;
  AiBehavior atOnce;   // what Fire leaves
  AiBehavior settled;  // after the next physics step
};

class DeadTargetTest : public ShootTest, public testing::WithParamInterface<DeadTargetCase> {};

TEST_P(DeadTargetTest, ADeadTargetIsDroppedAndTheSoldierGoesBackByCustomState) {
  GameObject& deadHead = MakeHitBox(0.0f);
  EnemyAI& soldier = MakeShooter(GetParam().customState, &deadHead);
  Step();
  EXPECT_FALSE(soldier.target);
  EXPECT_EQ(soldier.aiBehavior(), GetParam().atOnce);
  Step();  // the step turns a Shoot left without target into Idle
  EXPECT_EQ(soldier.aiBehavior(), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(
    Fire, DeadTargetTest,
    testing::Values(DeadTargetCase{CustomStartState::ChaseEnemy, AiBehavior::ChaseEnemy, AiBehavior::ChaseEnemy},
                    DeadTargetCase{CustomStartState::FollowPlayer, AiBehavior::FollowPlayer, AiBehavior::FollowPlayer},
                    DeadTargetCase{CustomStartState::Patrolling, AiBehavior::Patrolling, AiBehavior::Patrolling},
                    DeadTargetCase{CustomStartState::Sit, AiBehavior::Shoot, AiBehavior::Idle}));

TEST_F(ShootTest, ALiveTargetIsAimedAtFromAHalt) {
  GameObject& head = MakeHitBox(50.0f);
  EnemyAI& soldier = MakeShooter(CustomStartState::Idle, &head);
  AgentOf(soldier).baseOffset = 0.5f;
  AnimatorOf(soldier).SetBool(soldier.Scared, true);
  Step();
  EXPECT_EQ(soldier.target.Get(), &head);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
  EXPECT_TRUE(AgentOf(soldier).isStopped());
  EXPECT_FLOAT_EQ(AgentOf(soldier).baseOffset, 0.0f);
  EXPECT_FALSE(AnimatorOf(soldier).GetBool(soldier.Scared));
  EXPECT_TRUE(AnimatorOf(soldier).GetBool(soldier.AimAnim));
}

TEST_F(ShootTest, AHitBoxTagsItselfAndFindsItsSoldier) {
  GameObject& head = MakeHitBox(100.0f);
  EXPECT_EQ(head.tag(), "HitBox");
  const EnemyAI* owner = head.GetComponent<EnemyDamageScript>()->EnemyAi.Get();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->gameObject().name, "Other");
}

TEST_F(ShootTest, ANewSoldierHoldsFiveToFourteenCartridges) {
  int lowest = 100, highest = 0;
  for (int i = 0; i < 60; ++i) {
    EnemyAI& soldier = MakeSoldier("S" + std::to_string(i), {0.0f, 0.0f, 0.0f});
    soldier.shootBehavior.ammoInMag = 10;
    Step();
    lowest = std::min(lowest, soldier.shootBehavior._currentAmmo);
    highest = std::max(highest, soldier.shootBehavior._currentAmmo);
    world.Destroy(soldier.gameObject());
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 14);
}

TEST_F(ShootTest, AnEmptyMagazineReloadsForAsLongAsTheReloadClipPlays) {
  EnemyAI& soldier = MakeShooter(CustomStartState::Idle, &MakeHitBox(50.0f));
  soldier.shootBehavior.ammoInMag = -10;  // an empty magazine from the start
  soldier.shootBehavior.maxAmmo = 12;
  Step();
  EXPECT_TRUE(soldier.shootBehavior.isReloading);
  StepSeconds(1.0);  // the clip lasts 1.5 s
  EXPECT_EQ(AnimationState(soldier), "Reload");
  EXPECT_TRUE(soldier.shootBehavior.isReloading);
  EXPECT_LE(soldier.shootBehavior._currentAmmo, 0);
  StepSeconds(0.7);
  EXPECT_FALSE(soldier.shootBehavior.isReloading);
  EXPECT_EQ(soldier.shootBehavior._currentAmmo, 12);
  EXPECT_EQ(soldier.aiBehavior(), AiBehavior::Shoot);
}

}  // namespace
