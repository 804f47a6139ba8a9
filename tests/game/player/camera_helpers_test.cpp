// The small camera components: the rotation follower, the billboard and the two registered
// holders.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_rotation.h"
#include "game/player/drone_audio_controller.h"
#include "game/player/look_at_camera.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::Vec3;
using testing_support::Near;

using CameraHelpersTest = testing_support::GameFixture;

TEST_F(CameraHelpersTest, TheCameraEasesTowardsTheBodysRotationOnlyWhileSwitchedOn) {
  auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
  engine::GameObject& body = world.CreateObject("Body");
  body.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  auto& rotation = world.CreateObject("Follower").AddComponent<game::CameraRotation>();
  rotation.cam = &camera;
  rotation.body = &body;
  // With the switch still off, a whole frame passes and the camera keeps its identity rotation, 90
  // degrees from the body.
  Step();
  EXPECT_TRUE(Near(camera.transform().Rotation(), engine::kIdentity));

  rotation.enableCameraRotation = true;
  Step();
  const float once = engine::Angle(camera.transform().Rotation(), engine::kIdentity);
  // One frame covers the share 3 * frame time of the 90 degrees left; a frame of 0.02 s, for
  // example, would turn it 5.4 degrees.
  EXPECT_NEAR(once, 90.0f * 3.0f * static_cast<float>(kFrameTime), 0.1f);
  // The gap shrinks by the same share each frame, so it falls off roughly as exp(-3t); after 5 s
  // far less than the 0.1 degree tolerance is left.
  StepSeconds(5.0);
  EXPECT_TRUE(Near(camera.transform().Rotation(), body.transform().Rotation(), 0.1f));
}

TEST_F(CameraHelpersTest, ABillboardFacesTheMainCameraAtOnceUnlessItIsAnEnemysAndEveryFrame) {
  auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
  camera.gameObject().SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 0.0f, 10.0f});
  engine::GameObject& sign = world.CreateObject("Sign");
  sign.transform().SetPosition({10.0f, 0.0f, 10.0f});
  auto& friendly = sign.AddComponent<game::LookAtCamera>();
  EXPECT_EQ(friendly.Target.Get(), &camera.gameObject());
  // No frame has run since the component was added, so the turn happened on creation. The camera
  // is at the same height and z, 10 m towards -x, hence the negated right axis.
  EXPECT_TRUE(Near(sign.transform().Forward(), -engine::kRight, 1e-5f));

  engine::GameObject& marker = world.CreateObject("EnemyMarker");
  marker.SetActive(false);  // created when activated, with its scene fields set
  auto& enemy = marker.AddComponent<game::LookAtCamera>();
  enemy.IsEnemy = true;
  marker.SetActive(true);
  EXPECT_TRUE(Near(marker.transform().Forward(), engine::kForward, 1e-5f));
  // Straight above the marker, so the way to the camera changes from +z to +y and the next frame
  // has to turn it.
  camera.transform().SetPosition({0.0f, 10.0f, 0.0f});
  Step();
  EXPECT_EQ(enemy.Target.Get(), &camera.gameObject());
  EXPECT_TRUE(Near(marker.transform().Forward(), engine::kUp, 1e-5f));
}

TEST_F(CameraHelpersTest, TheFirstDroneAudioControllerStaysAndALaterOneRemovesItself) {
  auto& first = world.CreateObject("Audio").AddComponent<game::DroneAudioController>();
  Step();
  engine::GameObject& other = world.CreateObject("Audio2");
  other.AddComponent<game::DroneAudioController>();
  // Gives the second controller time to start and its removal time to take effect before the
  // lookup below.
  Step(2);
  EXPECT_EQ(game::DroneAudioController::Instance(), &first);
  EXPECT_EQ(other.GetComponent<game::DroneAudioController>(), nullptr);
  EXPECT_TRUE(other.activeSelf());  // only the component goes
}

TEST_F(CameraHelpersTest, TheCameraControllerIsFoundWhenItsSlotIsEmpty) {
  auto& controller = world.CreateObject("CameraRig").AddComponent<game::CameraController>();
  // Asked for with no frame in between, so the accessor must not depend on a later update to know
  // the controller.
  EXPECT_EQ(game::CameraController::instance(), &controller);
}

}  // namespace
