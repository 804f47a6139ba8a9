// The main camera is the enabled camera on the object tagged "MainCamera".
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Camera;

class CameraTest : public testing_support::WorldFixture {};

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  engine::GameObject& other = world.CreateObject("Minimap");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);

  engine::GameObject& object = world.CreateObject("Main Camera");
  object.tag = "MainCamera";
  auto& camera = object.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &camera);
  camera.orthographic = true;  // the drone view; a cutscene switches back to perspective
  camera.orthographicSize = 80.0f;
  EXPECT_TRUE(Camera::main()->orthographic);
  camera.enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
