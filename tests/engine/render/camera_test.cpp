// The main camera is the enabled camera on the object tagged "MainCamera"; cameras project
// between the world, the viewport and the screen both ways.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/render_texture.h"
#include "tests/support/math_checks.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using testing_support::Near;

class CameraTest : public testing_support::WorldFixture {
protected:
  // The drone view: 100 m up, looking straight down, screen right is +x and screen up is +z.
  Camera& DroneCamera() {
    engine::GameObject& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetLocalPosition(Vec3(0.0f, 100.0f, 0.0f));
    object.transform().SetLocalRotation(engine::Euler(Vec3(90.0f, 0.0f, 0.0f)));
    auto& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 80.0f;
    return camera;
  }

  engine::InputSystem input{world};
};

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  engine::GameObject& other = world.CreateObject("Minimap");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);

  Camera& camera = DroneCamera();
  EXPECT_EQ(Camera::main(), &camera);
  camera.enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AnOrthographicViewSpansTwiceItsSizeAcrossTheScreensHeight) {
  Camera& camera = DroneCamera();  // on the default 1920 x 1080 screen
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
  const float halfWidth = 80.0f * 1920.0f / 1080.0f;
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Vec3(0.0f)), Vec3(960.0f, 540.0f, 100.0f), 1e-3f));
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Vec3(halfWidth, 0.0f, 80.0f)), Vec3(1920.0f, 1080.0f, 100.0f), 1e-2f));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint(Vec3(-halfWidth, 7.0f, -80.0f)), Vec3(0.0f, 0.0f, 93.0f)));
  // One pixel is 160 m / 1080 on the ground, whatever the height.
  const Vec3 a = camera.ScreenToWorldPoint(Vec3(960.0f, 540.0f, 100.0f));
  const Vec3 b = camera.ScreenToWorldPoint(Vec3(960.0f, 541.0f, 100.0f));
  EXPECT_NEAR(engine::Distance(a, b), 160.0f / 1080.0f, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenAndBackReturnsThePoint) {
  Camera& drone = DroneCamera();
  for (const Vec3 p : {Vec3(0.0f), Vec3(12.5f, 3.0f, -40.0f), Vec3(-100.0f, -2.0f, 70.0f)}) {
    EXPECT_TRUE(Near(drone.ScreenToWorldPoint(drone.WorldToScreenPoint(p)), p, 1e-3f)) << testing_support::Show(p);
  }
  drone.orthographic = false;
  drone.fieldOfView = 65.0f;
  for (const Vec3 p : {Vec3(0.0f), Vec3(12.5f, 3.0f, -40.0f), Vec3(-100.0f, -2.0f, 70.0f)}) {
    EXPECT_TRUE(Near(drone.ViewportToWorldPoint(drone.WorldToViewportPoint(p)), p, 1e-3f)) << testing_support::Show(p);
  }
}

TEST_F(CameraTest, RaysGoThroughTheScreenPoint) {
  Camera& drone = DroneCamera();
  engine::Ray centre = drone.ScreenPointToRay(Vec2(960.0f, 540.0f));
  EXPECT_TRUE(Near(centre.origin, Vec3(0.0f, 100.0f - drone.nearClipPlane, 0.0f), 1e-4f));
  EXPECT_TRUE(Near(centre.direction, Vec3(0.0f, -1.0f, 0.0f)));
  // Orthographic rays are parallel: a corner's starts above the view's corner.
  engine::Ray corner = drone.ScreenPointToRay(Vec2(0.0f, 0.0f));
  EXPECT_TRUE(Near(corner.origin, Vec3(-80.0f * 1920.0f / 1080.0f, 100.0f - drone.nearClipPlane, -80.0f), 1e-3f));
  EXPECT_TRUE(Near(corner.direction, Vec3(0.0f, -1.0f, 0.0f)));

  // A perspective camera at the origin looking along +z with a 60 degree view.
  drone.transform().SetLocalPosition(Vec3(0.0f));
  drone.transform().SetLocalRotation(engine::kIdentity);
  drone.orthographic = false;
  drone.fieldOfView = 60.0f;
  EXPECT_TRUE(Near(drone.ScreenPointToRay(Vec2(960.0f, 540.0f)).direction, Vec3(0.0f, 0.0f, 1.0f)));
  const float t = std::tan(glm::radians(30.0f));
  EXPECT_TRUE(Near(drone.ScreenPointToRay(Vec2(960.0f, 1080.0f)).direction, glm::normalize(Vec3(0.0f, t, 1.0f))));
  EXPECT_TRUE(Near(drone.WorldToViewportPoint(Vec3(0.0f, 10.0f * t, 10.0f)), Vec3(0.5f, 1.0f, 10.0f)));
  drone.nearClipPlane = 0.0f;  // still a direction
  EXPECT_TRUE(Near(drone.ScreenPointToRay(Vec2(960.0f, 540.0f)).direction, Vec3(0.0f, 0.0f, 1.0f)));
}

TEST_F(CameraTest, TheAspectComesFromTheScreenTheViewportRectangleOrTheTargetTexture) {
  Camera& camera = DroneCamera();
  input.Feed().SetScreenSize(Vec2(1080.0f, 1920.0f));  // a phone held upright
  Step();
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);

  camera.rect = engine::Vec4(0.5f, 0.0f, 0.5f, 0.5f);  // the bottom right quarter
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Vec3(0.0f)), Vec3(810.0f, 480.0f, 100.0f), 1e-3f));

  engine::RenderTexture texture(256, 128, 32);
  camera.rect = engine::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
  camera.targetTexture = &texture;
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Vec3(0.0f)), Vec3(128.0f, 64.0f, 100.0f), 1e-3f));
}

}  // namespace
