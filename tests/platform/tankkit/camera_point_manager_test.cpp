// The tank kit's camera points: the view sits on the current point and follows the vehicle,
// switches go round the points that still exist, and entering or leaving the gun view is reported.
#include "platform/tankkit/camera_point_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/math_checks.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::tankkit::CameraPointManager;
using testing_support::Near;

// Moves a tank's view between its camera points and checks where the camera ends up and how often
// the gun view is reported. The fixture puts its own callback into the manager's static hook, and
// that callback counts here. Tank builds a vehicle with three points, the tests step the world so
// the manager places the camera, and then they switch points, move the tank or remove a point.
int gunSwitches = 0;

class CameraPointManagerTest : public testing_support::WorldFixture {
protected:
  CameraPointManagerTest() {
    // The hook is static and so outlives each test. The old value is kept here and put back by the
    // destructor, or later tests would go on calling this counter.
    saved = CameraPointManager::gunCameraSwitched;
    gunSwitches = 0;
    // The hook is a plain function pointer, so the lambda cannot capture anything. That is why the
    // count is a variable at namespace scope, and why it is reset for each test.
    CameraPointManager::gunCameraSwitched = [] { ++gunSwitches; };
  }
  ~CameraPointManagerTest() override { CameraPointManager::gunCameraSwitched = saved; }

  // A tank with points behind the hull (0), at the gun sight (1, the gun view) and on the roof (2).
  CameraPointManager& Tank(GameObject* camera) {
    GameObject& tank = world.CreateObject("Tank");
    auto& manager = tank.AddComponent<CameraPointManager>();
    // The order matters: the index in this array becomes the point's index in the manager, and
    // gunCameraPoint below refers to the second entry.
    const Vec3 offsets[] = {{0.0f, 2.0f, -6.0f}, {0.0f, 1.5f, 1.0f}, {0.0f, 3.0f, 0.0f}};
    for (const Vec3& offset : offsets) {
      GameObject& point = world.CreateObject("CameraPoint");
      // As children of the tank, the points take their offsets in its space and move and turn with
      // it.
      point.transform().SetParent(&tank.transform());
      point.transform().SetLocalPosition(offset);
      manager.cameraPoints.emplace_back(&point);
    }
    manager.gunCameraPoint = 1;
    manager.viewCamera = camera;
    return manager;
  }
  Vec3 PointPosition(const CameraPointManager& manager, int point) const {
    // The result of Get() is used without a check, so ask only for a point that still exists.
    return manager.cameraPoints[static_cast<size_t>(point)].Get()->transform().Position();
  }

  void (*saved)() = nullptr;
};

TEST_F(CameraPointManagerTest, TheViewSitsOnTheCurrentPointAndFollowsTheVehicle) {
  GameObject& camera = world.CreateObject("ViewCamera");
  CameraPointManager& manager = Tank(&camera);
  Step();
  // The tank is still unturned at the origin, so the local offset of point 0 is also its world
  // position.
  EXPECT_TRUE(Near(camera.transform().Position(), {0.0f, 2.0f, -6.0f}));
  manager.transform().SetPosition({10.0f, 0.0f, 0.0f});
  manager.transform().SetRotation(engine::Euler({0.0f, 90.0f, 0.0f}));
  Step();
  // The turn swings the offset round as well as moving it, so the expected position is read from
  // the point itself.
  EXPECT_TRUE(Near(camera.transform().Position(), PointPosition(manager, 0)));
  EXPECT_TRUE(Near(camera.transform().Rotation(), engine::Euler({0.0f, 90.0f, 0.0f})));
}

TEST_F(CameraPointManagerTest, SwitchesGoRoundThePointsAndReportEachEntryAndExitOfTheGunView) {
  GameObject& camera = world.CreateObject("ViewCamera");
  CameraPointManager& manager = Tank(&camera);
  Step();
  manager.SwitchToNextPoint();  // into the gun view: at once, not at the end of the frame
  EXPECT_EQ(manager.currentPoint, 1);
  EXPECT_TRUE(manager.InGunView());
  EXPECT_TRUE(Near(camera.transform().Position(), PointPosition(manager, 1)));
  EXPECT_EQ(gunSwitches, 1);
  manager.SwitchToNextPoint();  // out of it
  // Both directions count: 0 to 1 enters the gun view and 1 to 2 leaves it. The next switch, 2 to
  // 0, touches neither side and leaves the count at 2.
  EXPECT_EQ(gunSwitches, 2);
  manager.SwitchToNextPoint();  // roof to hull: the gun view is not involved
  EXPECT_EQ(manager.currentPoint, 0);
  EXPECT_FALSE(manager.InGunView());
  EXPECT_EQ(gunSwitches, 2);
}

TEST_F(CameraPointManagerTest, APointThatIsGoneIsPassedOver) {
  GameObject& camera = world.CreateObject("ViewCamera");
  CameraPointManager& manager = Tank(&camera);
  Step();
  world.Destroy(*manager.cameraPoints[1].Get());
  Step();
  manager.SwitchToNextPoint();
  // The removed point keeps its slot, so the roof is still index 2. Going from 0 straight to 2
  // never enters the gun view, hence no report.
  EXPECT_EQ(manager.currentPoint, 2);
  EXPECT_EQ(gunSwitches, 0);
  EXPECT_TRUE(Near(camera.transform().Position(), PointPosition(manager, 2)));
}

TEST_F(CameraPointManagerTest, WithoutPointsASwitchSaysSoAndChangesNothing) {
  GameObject& camera = world.CreateObject("ViewCamera");
  camera.transform().SetPosition({1.0f, 2.0f, 3.0f});
  auto& manager = world.CreateObject("Truck").AddComponent<CameraPointManager>();
  manager.viewCamera = &camera;
  Step();
  manager.SwitchToNextPoint();
  EXPECT_EQ(manager.currentPoint, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no camera point to switch to"));
  // Neither the step nor the failed switch may move a camera when there is no point to put it on.
  EXPECT_TRUE(Near(camera.transform().Position(), {1.0f, 2.0f, 3.0f}));
}

TEST_F(CameraPointManagerTest, WithoutAViewCameraTheMainCameraIsMoved) {
  GameObject& main = world.CreateObject("Main Camera");
  main.SetTag("MainCamera");
  main.AddComponent<engine::Camera>();
  CameraPointManager& manager = Tank(nullptr);
  // Set before the first step, so the view must begin on the roof point, at height 3, and not on
  // point 0.
  manager.currentPoint = 2;
  Step();
  EXPECT_EQ(manager.ViewCamera(), &main);
  EXPECT_TRUE(Near(main.transform().Position(), {0.0f, 3.0f, 0.0f}));
}

}  // namespace
