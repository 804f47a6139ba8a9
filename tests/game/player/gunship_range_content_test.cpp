// The gunship variant of the drone kit, in its range scene: the same rig as the drone level's, whose
// orbit is switched on, circles the point under the crosshair.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "game/player/ac130_rotator.h"
#include "game/player/raycastfire.h"
#include "platform/tween/tweener.h"
#include "tests/game/core/game_content.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::Near;

class GunshipRangeTest : public testing_support::GameFixture {
protected:
  GunshipRangeTest() {
    source.Install(world);
    input.Feed().SetScreenSize({1920.0f, 1080.0f});
  }

  engine::ContentLibrary library{testing_support::GameContentRoot()};
  engine::ContentSceneSource source{library};
  engine::PhysicsSystem physics{world};
  platform::tween::Tweener tweens{world};
  engine::InputSystem input{world};
};

TEST_F(GunshipRangeTest, TheRigCirclesThePointUnderTheCrosshairOnceIn360Seconds) {
  ASSERT_TRUE(world.LoadSceneNow("GunshipRange"));
  StepSeconds(1.0);
  GameObject* rig = world.FindWithTag("Root");
  ASSERT_NE(rig, nullptr);
  const auto* orbit = rig->GetComponent<game::Ac130Rotator>();
  ASSERT_NE(orbit, nullptr);
  EXPECT_TRUE(orbit->enabled()) << "the range's rig is the gunship variant";
  const game::raycastfire* firer = game::raycastfire::_instance();
  ASSERT_NE(firer, nullptr);
  const Vec3 centre = firer->TargetRotate;
  const Vec3 start = rig->transform().Position();
  const float startYaw = rig->transform().EulerAngles().y;

  StepSeconds(36.0);  // a tenth of the circle
  EXPECT_NEAR(rig->transform().EulerAngles().y - startYaw, 36.0f, 0.5f);
  EXPECT_TRUE(Near(firer->TargetRotate, centre, 0.2f)) << "the crosshair stays on the orbit's centre";
  const Vec3 now = rig->transform().Position();
  EXPECT_NEAR(now.y, start.y, 1e-3f);
  const auto across = [&](Vec3 p) { return glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)); };
  EXPECT_NEAR(across(now), across(start), 0.1f);
}

// The drone levels fly the same kit: the convoy (Drone:1, layout DroneLevel2) with the orbit on,
// the others with it off.
class DroneLevelRigTest : public GunshipRangeTest, public testing::WithParamInterface<int> {};

TEST_P(DroneLevelRigTest, OnlyTheConvoysRigCircles) {
  const int layout = GetParam();
  const bool circles = layout == 2;
  ASSERT_TRUE(world.LoadSceneNow("DroneLevel" + std::to_string(layout)));
  StepSeconds(1.0);
  GameObject* rig = world.FindWithTag("Root");
  ASSERT_NE(rig, nullptr);
  const Vec3 start = rig->transform().Position();
  StepSeconds(5.0);
  EXPECT_EQ(rig->GetComponent<game::Ac130Rotator>()->enabled(), circles);
  EXPECT_EQ(Near(rig->transform().Position(), start, 1e-4f), !circles);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DroneLevelRigTest, testing::Range(1, 6));

}  // namespace
