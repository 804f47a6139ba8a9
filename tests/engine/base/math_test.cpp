// The math helpers' conventions: left-handed Euler angles in z, x, y order, angles between
// vectors, vector slerp that keeps direction and length apart, and the scalar helpers.
#include "engine/base/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/math_checks.h"

namespace {

using engine::Euler;
using engine::kForward;
using engine::kRight;
using engine::kUp;
using engine::Quat;
using engine::Vec3;
using testing_support::Near;
using testing_support::Show;

struct TurnCase {
  const char* name;
  Vec3 degrees;
  Vec3 from;
  Vec3 to;
};

class EulerTurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurnTest, TurnsTheAxesTheLeftHandedWay) {
  const TurnCase& c = GetParam();
  EXPECT_TRUE(Near(Euler(c.degrees) * c.from, c.to));
}

INSTANTIATE_TEST_SUITE_P(Axes, EulerTurnTest,
                         testing::Values(TurnCase{"YawRightTurnsForwardToRight", {0, 90, 0}, kForward, kRight},
                                         TurnCase{"YawRightTurnsRightToBack", {0, 90, 0}, kRight, -kForward},
                                         TurnCase{"PitchDownTurnsForwardToDown", {90, 0, 0}, kForward, -kUp},
                                         TurnCase{"RollTurnsUpToLeft", {0, 0, 90}, kUp, -kRight},
                                         // z, then x, then y: the roll leaves forward alone, the pitch tips it down,
                                         // the yaw leaves down alone (y, x, z would end at up).
                                         TurnCase{"RollPitchYawApplyZThenXThenY", {90, 90, 90}, kForward, -kUp},
                                         // The pitch leaves right alone, then the yaw turns it back (y first: up).
                                         TurnCase{"PitchThenYaw", {90, 90, 0}, kRight, -kForward}),
                         [](const testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

TEST(MathTest, EulerIsYawTimesPitchTimesRoll) {
  const Vec3 degrees{30.0f, 45.0f, 60.0f};
  const Quat composed =
      engine::AngleAxis(degrees.y, kUp) * engine::AngleAxis(degrees.x, kRight) * engine::AngleAxis(degrees.z, kForward);
  EXPECT_LT(engine::Angle(Euler(degrees), composed), 0.01f);
}

// Axes that do not turn are skipped; the rotation must still be the full product bit for bit,
// signed zeros included, so saved poses and dumps do not change.
TEST(MathTest, EulerWithAxesThatDoNotTurnIsTheFullProductBitForBit) {
  const auto full = [](Vec3 d) {
    return glm::angleAxis(glm::radians(d.y), kUp) * glm::angleAxis(glm::radians(d.x), kRight) *
           glm::angleAxis(glm::radians(d.z), kForward);
  };
  for (const Vec3 degrees : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 90.0f}, Vec3{0.0f, -90.0f, 0.0f},
                             Vec3{-0.0f, 30.0f, 0.0f}, Vec3{0.0f, -0.0f, -45.0f}, Vec3{10.0f, 0.0f, -200.0f}}) {
    const Quat expected = full(degrees);
    const Quat got = Euler(degrees);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(std::signbit(got[i]), std::signbit(expected[i])) << Show(degrees) << " component " << i;
      EXPECT_EQ(got[i], expected[i]) << Show(degrees) << " component " << i;
    }
  }
}

TEST(MathTest, EulerAnglesReadBackTheAnglesInZeroTo360) {
  struct Case {
    Vec3 given, expected;
  };
  for (const Case& c :
       {Case{{30, 45, 60}, {30, 45, 60}}, Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 270, 0}, {0, 270, 0}},
        Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 720, -30}, {10, 0, 330}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
    EXPECT_TRUE(Near(engine::EulerAngles(Euler(c.given)), c.expected, 0.01f)) << "from " << Show(c.given);
  }
  // Looking straight down the angles are not unique; the rotation must still come back.
  const Quat down = Euler({90, 30, 0});
  EXPECT_LT(engine::Angle(Euler(engine::EulerAngles(down)), down), 0.01f);
}

TEST(MathTest, AngleBetweenVectorsIsUnsignedAndScaleFree) {
  EXPECT_NEAR(engine::Angle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(engine::Angle(kForward, -kForward), 180.0f, 1e-4f);
  EXPECT_NEAR(engine::Angle(kForward * 3.0f, kForward * 0.1f), 0.0f, 1e-2f);
  EXPECT_NEAR(engine::Angle({1, 1, 0}, {5, 0, 0}), 45.0f, 1e-4f);
  EXPECT_EQ(engine::Angle(Vec3(0.0f), kForward), 0.0f);
}

TEST(MathTest, SignedAngleIsPositiveForATurnRightAboutUp) {
  EXPECT_NEAR(engine::SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(engine::SignedAngle(kForward, -kRight, kUp), -90.0f, 1e-4f);
  EXPECT_NEAR(engine::SignedAngle(kForward, kRight, -kUp), -90.0f, 1e-4f);
  EXPECT_NEAR(engine::SignedAngle(kForward, {1, 0, -1}, kUp), 135.0f, 1e-3f);
}

TEST(MathTest, VectorSlerpInterpolatesDirectionAndLengthApart) {
  const Vec3 a{2.0f, 0.0f, 0.0f};
  const Vec3 b{0.0f, 0.0f, 4.0f};
  const Vec3 half = engine::Slerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(half), 3.0f, 1e-4f);  // a linear length: 2 to 4
  EXPECT_NEAR(engine::Angle(half, a), 45.0f, 1e-3f);
  EXPECT_NEAR(engine::Angle(engine::Slerp(a, b, 0.25f), a), 22.5f, 1e-3f);
  EXPECT_TRUE(Near(engine::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(Near(engine::Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(Near(engine::Slerp(a, b, 3.0f), b));  // t is clamped
  EXPECT_TRUE(Near(engine::Slerp(a, b, -1.0f), a));

  // Opposite directions turn through some perpendicular, at the interpolated length.
  const Vec3 across = engine::Slerp(kRight, -3.0f * kRight, 0.5f);
  EXPECT_NEAR(glm::length(across), 2.0f, 1e-4f);
  EXPECT_NEAR(engine::Angle(across, kRight), 90.0f, 1e-3f);
  // With a zero end there is no direction to keep: a straight lerp.
  EXPECT_TRUE(Near(engine::Slerp(Vec3(0.0f), b, 0.5f), b * 0.5f));
}

TEST(MathTest, LookAndFromToRotations) {
  EXPECT_LT(engine::Angle(engine::LookRotation(kForward), engine::kIdentity), 0.01f);
  const Quat look = engine::LookRotation({1.0f, 0.0f, 1.0f});
  EXPECT_TRUE(Near(look * kForward, glm::normalize(Vec3(1.0f, 0.0f, 1.0f))));
  EXPECT_TRUE(Near(look * kUp, kUp));
  EXPECT_LT(engine::Angle(engine::LookRotation(Vec3(0.0f)), engine::kIdentity), 0.01f);

  const Quat tilt = engine::FromToRotation(kUp, {0.0f, 2.0f, 2.0f});
  EXPECT_TRUE(Near(tilt * kUp, glm::normalize(Vec3(0.0f, 1.0f, 1.0f))));
  EXPECT_TRUE(Near(tilt * kRight, kRight));
}

TEST(MathTest, RotationsInterpolateAndTurnByBoundedSteps) {
  const Quat from = engine::kIdentity;
  const Quat to = Euler({0, 90, 0});
  EXPECT_NEAR(engine::Angle(from, to), 90.0f, 1e-3f);
  EXPECT_LT(engine::Angle(engine::Slerp(from, to, 0.5f), Euler({0, 45, 0})), 0.01f);
  EXPECT_LT(engine::Angle(engine::Lerp(from, to, 0.5f), Euler({0, 45, 0})), 0.01f);
  EXPECT_NEAR(engine::Angle(engine::RotateTowards(from, to, 30.0f), from), 30.0f, 1e-2f);
  EXPECT_LT(engine::Angle(engine::RotateTowards(from, to, 500.0f), to), 0.01f);
  // The shorter way round even when the quaternions lie in opposite hemispheres.
  EXPECT_LT(engine::Angle(engine::Lerp(from, -Quat(Euler({0, 90, 0})), 0.5f), Euler({0, 45, 0})), 0.01f);
}

TEST(MathTest, AnglesInDegreesGoTheShorterWay) {
  struct Case {
    float current, target, delta;
  };
  for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, 540, 180}, Case{-30, 30, 60},
                 Case{720, 0, 0}}) {
    EXPECT_NEAR(engine::DeltaAngle(c.current, c.target), c.delta, 1e-3f) << c.current << " -> " << c.target;
  }
  EXPECT_NEAR(std::fmod(engine::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::LerpAngle(350.0f, 10.0f, 0.25f), 355.0f, 1e-3f);
}

TEST(MathTest, ScalarHelpersClampTheirParameter) {
  EXPECT_EQ(engine::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(engine::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(engine::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(engine::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(engine::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  EXPECT_EQ(engine::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  EXPECT_EQ(engine::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
  EXPECT_EQ(engine::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
  EXPECT_EQ(engine::MoveTowards(1.0f, 5.0f, 10.0f), 5.0f);
  EXPECT_EQ(engine::MoveTowards(5.0f, 1.0f, 1.0f), 4.0f);
  EXPECT_TRUE(Near(engine::MoveTowards(Vec3(0.0f), {3, 0, 4}, 2.5f), {1.5f, 0.0f, 2.0f}));
  EXPECT_TRUE(Near(engine::MoveTowards(Vec3(0.0f), {3, 0, 4}, 9.0f), {3, 0, 4}));
  EXPECT_TRUE(Near(engine::Normalized({0, 0, 1e-7f}), Vec3(0.0f)));
  EXPECT_TRUE(Near(engine::ProjectOnPlane({1, 2, 3}, kUp), {1, 0, 3}));
}

}  // namespace
