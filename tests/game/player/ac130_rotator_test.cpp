// The gunship's orbit about the point under the crosshair: a full circle in 360 s of game time,
// the centre kept while the crosshair finds nothing, and the pause.
#include "game/player/ac130_rotator.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/game_controller.h"
#include "game/player/apply_drone_settings.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::Vec3;
using game::Ac130Rotator;
using testing_support::Near;

constexpr Vec3 kCentre{5.0f, 0.0f, 5.0f};

class Ac130RotatorTest : public testing_support::GameFixture {
protected:
  Ac130RotatorTest() {
    Ac130Rotator::crosshairPoint = [this]() { return crosshair; };
    rig = &world.CreateObject("GunshipRig");
    rig->transform().SetPosition(kCentre + Vec3{10.0f, 30.0f, 0.0f});
    rotator = &rig->AddComponent<Ac130Rotator>();
    rotator->enabled(false);
    rig->AddComponent<game::Apply_Drone_Settings>();
  }
  ~Ac130RotatorTest() override { Ac130Rotator::crosshairPoint = nullptr; }

  std::optional<Vec3> crosshair = kCentre;
  engine::GameObject* rig = nullptr;
  Ac130Rotator* rotator = nullptr;
};

TEST_F(Ac130RotatorTest, TheSettingsSwitchTheOrbitOnAndItCirclesTheCrosshairPointIn360Seconds) {
  Step();
  EXPECT_TRUE(rotator->enabled());
  const Vec3 start = rig->transform().Position();
  StepSeconds(90.0 - kFrameTime);
  // A quarter turn clockwise seen from above: +x swings round to -z; facing turns with it.
  EXPECT_TRUE(Near(rig->transform().Position(), kCentre + Vec3{0.0f, 30.0f, -10.0f}, 1e-2f));
  EXPECT_TRUE(Near(rig->transform().Forward(), engine::kRight, 1e-3f));
  StepSeconds(270.0);
  EXPECT_TRUE(Near(rig->transform().Position(), start, 2e-2f));
  EXPECT_TRUE(Near(rig->transform().Rotation(), engine::kIdentity, 0.1f));
}

TEST_F(Ac130RotatorTest, TheCentreIsKeptWhileTheCrosshairFindsNothingAndFollowsItWhilePaused) {
  Step();
  crosshair = std::nullopt;
  Step();
  EXPECT_TRUE(Near(rotator->Target, kCentre));

  game::GameController::gameStatus(game::GameStatus::PAUSED);
  const Vec3 paused = rig->transform().Position();
  crosshair = Vec3{-20.0f, 0.0f, 0.0f};
  StepSeconds(5.0);
  EXPECT_TRUE(Near(rig->transform().Position(), paused));
  EXPECT_TRUE(Near(rotator->Target, {-20.0f, 0.0f, 0.0f}));
}

}  // namespace
