// The aiming pass: where it aims, how it bends the bones, and when the soldier runs it.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "tests/game/enemies/soldier_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::EnemyAI;
using game::WeaponIk;
using testing_support::Near;

// A soldier whose spine carries the muzzle 0.5 m ahead of it, mapped as the animator's Spine.
class WeaponIkTest : public testing_support::SoldierFixture {
protected:
  WeaponIkTest() {
    SelectControlType(game::ControlType::Sniper);
    soldier = &MakeSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    spine = &soldier->gameObject().CreateChild("Spine");
    spine->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    muzzle = &spine->CreateChild("Muzzle");
    muzzle->transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    AnimatorOf(*soldier).bones = {{.bone = engine::HumanBodyBones::Spine, .target = spine}};
    soldier->shootBehavior.firePoint = muzzle;
    soldier->weaponIk.humanBones = {{.bones = engine::HumanBodyBones::Spine, .weight = 1.0f}};
    target = &MakePoint("Target", {6.0f, 1.2f, 3.0f});
    Step();
  }

  // Degrees between the muzzle's axis and the way to the target.
  float AimError() const {
    const engine::Transform& aim = muzzle->transform();
    return engine::Angle(aim.Forward(), target->transform().Position() - aim.Position());
  }

  EnemyAI* soldier = nullptr;
  GameObject* spine = nullptr;
  GameObject* muzzle = nullptr;
  GameObject* target = nullptr;
};

TEST_F(WeaponIkTest, CreationTakesTheFirePointAndTheMappedBones) {
  const WeaponIk& ik = soldier->weaponIk;
  EXPECT_EQ(ik.aimTransform.Get(), muzzle);
  ASSERT_EQ(ik.boneTransforms.size(), 1u);
  EXPECT_EQ(ik.boneTransforms[0].Get(), spine);
}

TEST_F(WeaponIkTest, TheAimEasesTowardStraightAheadPastTheAngleLimitAndUpClose) {
  WeaponIk& ik = soldier->weaponIk;
  ik.targetTransform = target;
  const Vec3 muzzleAt = muzzle->transform().Position();
  // 120 degrees off the axis, 5 m out: blend (120 - 90) / 50 = 0.6 toward straight ahead.
  const Vec3 off = engine::AngleAxis(120.0f, engine::kUp) * Vec3(0.0f, 0.0f, 5.0f);
  target->transform().SetPosition(muzzleAt + off);
  Vec3 aimed = ik.GetTargetPosition() - muzzleAt;
  EXPECT_NEAR(engine::Angle(aimed, engine::kForward), 120.0f * 0.4f, 0.1f);
  EXPECT_NEAR(engine::Length(aimed), 5.0f * 0.4f + 1.0f * 0.6f, 1e-3f);
  // Within the limit the target itself.
  target->transform().SetPosition(muzzleAt + Vec3(3.0f, 0.0f, 4.0f));
  aimed = ik.GetTargetPosition() - muzzleAt;
  EXPECT_TRUE(Near(aimed, Vec3(3.0f, 0.0f, 4.0f), 1e-4f));
  // 0.5 m ahead, 1 m inside distanceLimit: fully straight ahead.
  target->transform().SetPosition(muzzleAt + Vec3(0.3f, 0.0f, 0.4f));
  aimed = ik.GetTargetPosition() - muzzleAt;
  EXPECT_TRUE(Near(aimed, Vec3(0.0f, 0.0f, 1.0f), 1e-4f));
}

TEST_F(WeaponIkTest, TheBonesBendUntilTheMuzzlePointsAtTheTarget) {
  soldier->weaponIk.targetTransform = target;
  ASSERT_GT(AimError(), 20.0f);
  soldier->weaponIk.SetAimToPlayer();
  EXPECT_LT(AimError(), 1.0f);
}

TEST_F(WeaponIkTest, NothingBendsWithoutATarget) {
  const engine::Quat before = spine->transform().Rotation();
  soldier->weaponIk.SetAimToPlayer();
  EXPECT_EQ(spine->transform().Rotation(), before);
}

TEST_F(WeaponIkTest, TheRiflesEventsSwitchTheAimingPassAfterAnimation) {
  StepPastFindPlayer();
  soldier->target = target;
  soldier->weaponIk.targetTransform = target;
  soldier->gameObject().SendMessage("WeaponIkEnable");
  ASSERT_TRUE(soldier->IsFire);
  Step();
  EXPECT_LT(AimError(), 1.0f);
  soldier->gameObject().SendMessage("WeaponIkDisable");
  EXPECT_FALSE(soldier->IsFire);
  spine->transform().SetLocalRotation(engine::kIdentity);
  Step();
  EXPECT_GT(AimError(), 20.0f);
}

}  // namespace
