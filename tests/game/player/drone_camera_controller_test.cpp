// The drone rig: drag figures on a phone and on a desktop, re-anchoring, the pause, the wave's
// clamp radius, the compass strip and the player's follow.
#include "game/player/drone_camera_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input_system.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/level_controller.h"
#include "tests/game/game_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::DroneCameraController;
using game::GameController;
using game::GameStatus;
using testing_support::Near;

// Away from the origin on each axis, so an offset or a clamp measured from the origin instead of
// the start would give different numbers.
constexpr Vec3 kStart{10.0f, 50.0f, 20.0f};
constexpr Vec2 kFinger{500.0f, 500.0f};

class DroneCameraControllerTest : public testing_support::GameFixture {
protected:
  DroneCameraControllerTest() {
    // The expected figures below depend on this size: touch moves are divided by the height of
    // 1080, mouse moves by the width of 1920.
    input.Feed().SetScreenSize({1920.0f, 1080.0f});
    rig = &world.CreateObject("Rig");
    rig->SetTag("Root");
    rig->transform().SetPosition(kStart);
    camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->gameObject().SetTag("MainCamera");
    // Parented without keeping its world position, so the camera sits at the rig and is carried
    // along by it.
    camera->transform().SetParent(&rig->transform(), false);
    player = &world.CreateObject("Player");
    player->SetTag("Player");
    strip = &world.CreateObject("Compass").AddComponent<engine::RawImage>();
    lockMarker = &world.CreateObject("LockMarker");
    world.CreateObject("InGame").AddComponent<game::InGameController>().LockTargetUI = lockMarker;
    // Added after the tagged objects and the InGameController, which it looks up when it starts.
    // The two fields below are set before the Step that starts it.
    controller = &rig->AddComponent<DroneCameraController>();
    controller->sensitivity = 100.0f;
    controller->InGameNumbersCompass = strip;
    Step();
  }

  // Puts the finger (or the mouse) down, then moves it by `move` pixels each frame.
  void Drag(Vec2 move, int frames) {
    // The press gets a frame of its own, so the first move is measured from a settled anchor. A
    // finger still down from an earlier Drag is not pressed again, and consecutive calls form one
    // continuous drag.
    if (!input.Feed().PointerHeld()) {
      input.Feed().PointerDown(finger);
      Step();
    }
    for (int i = 0; i < frames; ++i) {
      // The feed takes absolute positions, so the running position is kept in the fixture and
      // carries over to the next Drag or Lift.
      finger += move;
      input.Feed().PointerMove(finger);
      Step();
    }
  }
  void Lift() {
    input.Feed().PointerUp(finger);
    Step();
  }
  Vec3 Rig() const { return rig->transform().Position(); }

  // Members are built before the constructor's body, which already feeds the screen size into this
  // one.
  engine::InputSystem input{world};
  engine::GameObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* player = nullptr;
  engine::RawImage* strip = nullptr;
  engine::GameObject* lockMarker = nullptr;
  DroneCameraController* controller = nullptr;
  Vec2 finger = kFinger;
};

TEST_F(DroneCameraControllerTest, StartingMakesTheCameraOrthographicAndTakesTheHudAndTheWideClamp) {
  EXPECT_EQ(DroneCameraController::instance(), controller);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 80.0f);
  // The fixture never assigns this field; it comes from the InGameController's LockTargetUI.
  EXPECT_EQ(controller->LockUITarget.Get(), lockMarker);
  EXPECT_EQ(controller->playerObjPos.Get(), player);
  // The radius in force until a wave raises its own through SetPlayerDroneClampCamera.
  EXPECT_FLOAT_EQ(controller->ClampCamera, 100.0f);
  EXPECT_TRUE(Near(controller->startingPosition, kStart));
  EXPECT_TRUE(Near(controller->originalPosition, kStart));
}

TEST_F(DroneCameraControllerTest, AOnePixelTouchMoveOnA1080PixelScreenIsHalvedAndEasedATenth) {
  input.Feed().SetTouchScreen(true);
  Drag({1.0f, 0.0f}, 1);
  const float b = 1.0f / 1080.0f * 100.0f;  // 0.093
  EXPECT_NEAR(b, 0.093f, 0.001f);
  // originalPosition is the drag target and takes the halved move at once, about 0.046 m. The rig
  // covers a tenth of the way to it in the frame, about 0.0046 m, against the finger's direction.
  EXPECT_TRUE(Near(controller->originalPosition, kStart - Vec3{b * 0.5f, 0.0f, 0.0f}, 1e-6f));
  EXPECT_TRUE(Near(Rig(), kStart - Vec3{b * 0.05f, 0.0f, 0.0f}, 1e-6f));

  Drag({0.0f, 1.0f}, 1);  // along the rig: the view moves back along its forward axis
  EXPECT_NEAR(controller->originalPosition.z, kStart.z - b * 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(Rig().y, kStart.y);
}

TEST_F(DroneCameraControllerTest, TheMouseDragsByItsAxisPerScreenWidthAndOnlySmallMovesAreHalved) {
  struct Case {
    float pixels;
    float expectedTargetShift;  // [m] of the drag target, opposite to the mouse
  };
  // "Mouse X" is 0.1 per pixel; 5000 per 1920-pixel width.
  const Case cases[] = {{1.0f, 0.1f / 1920.0f * 5000.0f * 0.5f}, {10.0f, 1.0f / 1920.0f * 5000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    // Taken anew for each case, since the rig has moved by the time the second one begins.
    const Vec3 before = Rig();
    // One pixel gives 0.1 / 1920 * 5000 = 0.26 m, halved to 0.13 m; ten pixels give 2.6 m and are
    // not halved.
    Drag({c.pixels, 0.0f}, 1);
    EXPECT_NEAR(before.x - controller->originalPosition.x, c.expectedTargetShift, 1e-5f);
    // Ends the drag, which puts the target back at the rig; otherwise the next case would start
    // with the remainder of this one.
    Lift();
  }
}

TEST_F(DroneCameraControllerTest, AStillFingerMovesNothingAndLiftingItStopsTheRigAtOnce) {
  input.Feed().SetTouchScreen(true);
  Drag({0.0f, 0.0f}, 10);
  EXPECT_TRUE(Near(Rig(), kStart));

  // Three frames at a tenth of the way each leave the rig well short of its target, so there is
  // distance left that a rig still easing would cover after the lift.
  Drag({200.0f, 0.0f}, 3);
  Lift();
  const Vec3 lifted = Rig();
  EXPECT_LT(lifted.x, kStart.x - 1.0f);
  Step(30);
  EXPECT_TRUE(Near(Rig(), lifted));
  // The target has been moved to the rig, which is why 30 more frames have nothing to ease
  // towards.
  EXPECT_TRUE(Near(controller->originalPosition, lifted));
}

TEST_F(DroneCameraControllerTest, ADragWhilePlayIsHaltedMovesNothing) {
  for (GameStatus status : {GameStatus::PAUSED, GameStatus::STARTING, GameStatus::CINEMATICS, GameStatus::GAMEWIN}) {
    SCOPED_TRACE(game::ToString(status));
    GameController::gameStatus(status);
    Drag({50.0f, 50.0f}, 5);
    // Released in each pass, so the next status meets a fresh press and not a finger already held.
    Lift();
    EXPECT_TRUE(Near(Rig(), kStart));
    EXPECT_TRUE(Near(controller->originalPosition, kStart));
  }
}

TEST_F(DroneCameraControllerTest, TheRigStaysWithinTheWavesClampRadiusOfWhereItStarted) {
  game::LevelController::SetPlayerDroneClampCamera.Raise(5.0f);
  EXPECT_FLOAT_EQ(controller->ClampCamera, 5.0f);
  float farthest = 0.0f;
  // Each move is far larger than the disc, so the target sits on its edge from the start. After 80
  // frames 0.9^80, about 0.0002, of the way is left, or 1 mm of 5 m, within the 1e-2 tolerance.
  for (int frame = 0; frame < 80; ++frame) {
    Drag({-300.0f, 200.0f}, 1);
    farthest = std::max(farthest, engine::Length(Rig() - kStart));
  }
  const Vec3 offset = Rig() - kStart;
  // Checked over all the frames and not just the last, so an overshoot on the way out would show
  // as well.
  EXPECT_LE(farthest, 5.0f + 1e-4f);
  EXPECT_NEAR(engine::Length(offset), 5.0f, 1e-2f);
  EXPECT_FLOAT_EQ(offset.y, 0.0f);
  EXPECT_GT(offset.x, 0.0f);  // opposite to the finger
  EXPECT_LT(offset.z, 0.0f);
  // The way back answers at once: the drag target never left the disc either.
  Drag({300.0f, 0.0f}, 1);
  EXPECT_LT(Rig().x - kStart.x, offset.x);

  Lift();
  // A narrower disc: the next drag brings the rig back in over a few frames, not at once.
  game::LevelController::SetPlayerDroneClampCamera.Raise(2.0f);
  const float before = engine::Length(Rig() - kStart);
  Drag({-300.0f, 0.0f}, 1);
  EXPECT_LT(engine::Length(Rig() - kStart), before);
  // The target is clamped to 2 m at once, but a tenth of the way in one frame leaves the rig
  // outside the new disc.
  EXPECT_GT(engine::Length(Rig() - kStart), 2.0f);
  Drag({-300.0f, 0.0f}, 80);
  EXPECT_NEAR(engine::Length(Rig() - kStart), 2.0f, 1e-2f);

  controller->enabled(false);  // no longer subscribed
  game::LevelController::SetPlayerDroneClampCamera.Raise(30.0f);
  EXPECT_FLOAT_EQ(controller->ClampCamera, 2.0f);
}

TEST_F(DroneCameraControllerTest, TheCompassStripStopsAtPointThreeAndResumesTheOtherWay) {
  // 20 pixels a frame: "Mouse Y" 2, the strip 0.01.
  Drag({0.0f, 20.0f}, 40);
  const float top = strip->uvRect.y;
  // Forty frames of 0.01 would add up to 0.4; the strip stops just short of 0.3 instead.
  EXPECT_LT(top, 0.3f);
  EXPECT_GT(top, 0.28f);
  EXPECT_EQ(strip->uvRect, (engine::Vec4{0.0f, top, 1.0f, 1.0f}));
  Drag({0.0f, -20.0f}, 5);
  // Five frames back at 0.01 each take off 0.05 straight away, so the frames spent at the limit
  // were not stored up.
  EXPECT_NEAR(strip->uvRect.y, top - 0.05f, 1e-4f);
  Lift();
  input.Feed().PointerMove(finger + Vec2{0.0f, 100.0f});  // not dragging: the strip stays
  Step();
  EXPECT_NEAR(strip->uvRect.y, top - 0.05f, 1e-4f);
}

TEST_F(DroneCameraControllerTest, ThePlayerTrailsTheCameraEachStepExceptWhilePlayStops) {
  const Vec3 from{0.0f, 0.0f, 0.0f};
  // No finger is down, so the rig and its camera stay put and this position holds for the whole
  // test.
  const Vec3 cameraAt = camera->transform().Position();
  player->transform().SetPosition(from);
  Step();
  // Each step takes the player 2 percent of the way from where it now is to the camera.
  const Vec3 once = engine::Slerp(from, cameraAt, 0.02f);
  EXPECT_TRUE(Near(player->transform().Position(), once));

  GameController::gameStatus(GameStatus::PAUSED);
  Step(5);
  EXPECT_TRUE(Near(player->transform().Position(), once));

  GameController::gameStatus(GameStatus::GAMEWIN);  // it keeps following after a win
  Step();
  // Starts from the position held during the pause: the five halted frames are not made up for.
  EXPECT_TRUE(Near(player->transform().Position(), engine::Slerp(once, cameraAt, 0.02f)));
}

TEST_F(DroneCameraControllerTest, TheMappingsCompassStripReplacesTheScenesWhenTheRigStarts) {
  engine::RawImage& mapped = world.CreateObject("MappedCompass").AddComponent<engine::RawImage>();
  // The hook is static and refers to an object of this test's world, so it is cleared below once
  // the second rig has started and taken its strip.
  DroneCameraController::compassFromMapping = [&mapped] { return &mapped; };
  engine::GameObject& second = world.CreateObject("SecondRig");
  auto& other = second.AddComponent<DroneCameraController>();
  // Filled in beforehand, so the check shows that a strip already set is replaced and not merely
  // an empty field filled.
  other.InGameNumbersCompass = strip;
  Step();
  DroneCameraController::compassFromMapping = nullptr;
  EXPECT_EQ(other.InGameNumbersCompass.Get(), &mapped);
}

}  // namespace
