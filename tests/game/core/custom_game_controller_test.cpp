// The tank and artillery levels' switches: the control toggle, which also switches the player
// vehicle's camera points, and the fire button, hidden in artillery levels once the level has
// started and then following the gun view.
#include "game/core/custom_game_controller.h"

#include <gtest/gtest.h>

#include "game/core/data_controller.h"
#include "game/core/modes.h"
#include "game/core/scene_references.h"
#include "platform/tankkit/camera_point_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using game::CustomGameController;
using platform::tankkit::CameraPointManager;

// Builds a level by hand and steps time around the quarter second at which the controller looks up
// the player and its camera points and applies the artillery rule for the fire button.
class CustomGameControllerTest : public testing_support::GameFixture {
protected:
  // The player tank, with its camera points (the hull's, then the gun view's) on its turret.
  CustomGameController& MakeController(game::Modes mode, bool withCameraPoints = true) {
    // The mode is stored before any of the level's objects exist, so the controller finds the
    // right one whenever it reads it.
    game::DataController::lastSelectedGameMode(static_cast<int>(mode));
    player = &world.CreateObject("PlayerTank");
    if (withCameraPoints) {
      GameObject& turret = world.CreateObject("Turret");
      // The camera points sit on a child and not on the player itself, so the controller has to
      // search below the player to find them.
      turret.transform().SetParent(&player->transform());
      points = &turret.AddComponent<CameraPointManager>();
      for (const char* name : {"HullCamera", "GunCamera"}) {
        GameObject& point = world.CreateObject(name);
        point.transform().SetParent(&turret.transform());
        points->cameraPoints.emplace_back(&point);
      }
      // An index into cameraPoints: the hull's point was added first as 0, the gun view's second
      // as 1.
      points->gunCameraPoint = 1;
      points->viewCamera = &world.CreateObject("ViewCamera");
    }
    world.CreateObject("SceneReferences").AddComponent<game::SceneReferences>().playerMain = player;
    fireButton = &world.CreateObject("FireButton");
    auto& controller = world.CreateObject("CustomGame").AddComponent<CustomGameController>();
    controller.fireButton = fireButton;
    // Starts out true like the visible button, so a test can tell when the controller turns both
    // off.
    controller.enableFireBtn = true;
    return controller;
  }

  GameObject* player = nullptr;
  GameObject* fireButton = nullptr;
  // Stays null when MakeController is told to leave out the camera points, so those tests must not
  // use it.
  CameraPointManager* points = nullptr;
};

TEST_F(CustomGameControllerTest, AnArtilleryLevelHidesTheFireButtonAtAQuarterSecondAndTheButtonTogglesIt) {
  CustomGameController& controller = MakeController(game::Modes::Artillery);
  // 0.2 s is just before the quarter second and the further 0.1 s goes past it, so the two groups
  // of checks show the state on either side.
  StepSeconds(0.2);
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_EQ(controller.playerObject.Get(), nullptr);
  StepSeconds(0.1);
  EXPECT_FALSE(fireButton->activeSelf());
  EXPECT_FALSE(controller.enableFireBtn);
  EXPECT_EQ(controller.playerObject.Get(), player);
  // Despite its name this flips the button: the first call shows it and the second hides it, with
  // the flag following each time.
  controller.EnableShootBtn();
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_TRUE(controller.enableFireBtn);
  controller.EnableShootBtn();
  EXPECT_FALSE(fireButton->activeSelf());
  EXPECT_FALSE(controller.enableFireBtn);
}

TEST_F(CustomGameControllerTest, InAnArtilleryLevelTheFireButtonFollowsTheGunView) {
  CustomGameController& controller = MakeController(game::Modes::Artillery);
  // The wait has to come first: before the quarter second the controller has no camera points, and
  // ChangeController would leave the view as it is.
  StepSeconds(0.3);
  EXPECT_FALSE(fireButton->activeSelf());
  controller.ChangeController();  // to the gun view: the kit reports it, the button shows
  EXPECT_TRUE(points->InGunView());
  EXPECT_TRUE(fireButton->activeSelf());
  controller.ChangeController();  // back to the hull
  EXPECT_FALSE(points->InGunView());
  EXPECT_FALSE(fireButton->activeSelf());
}

TEST_F(CustomGameControllerTest, OtherLevelsKeepTheFireButtonWhateverTheView) {
  CustomGameController& controller = MakeController(game::Modes::Tank);
  // Well past the moment when an artillery level would have hidden the button. The player is found
  // here too, so the lookup itself does not depend on the mode.
  StepSeconds(0.5);
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_TRUE(controller.enableFireBtn);
  EXPECT_EQ(controller.playerObject.Get(), player);
  controller.ChangeController();
  EXPECT_TRUE(points->InGunView());
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_TRUE(controller.enableFireBtn);
}

TEST_F(CustomGameControllerTest, TheCameraPointsAreTakenFromThePlayersChildrenAtAQuarterSecond) {
  CustomGameController& controller = MakeController(game::Modes::Tank);
  StepSeconds(0.2);
  EXPECT_EQ(controller.cameraController.Get(), nullptr);
  controller.ChangeController();  // too early: the controls flip, the view stays
  EXPECT_EQ(points->currentPoint, 0);
  StepSeconds(0.1);
  EXPECT_EQ(controller.cameraController.Get(), points);
  controller.ChangeController();
  // One step on from 0, so the early call was not kept and replayed once the points were found.
  // With two points the next call leads back to 0.
  EXPECT_EQ(points->currentPoint, 1);
  controller.ChangeController();
  EXPECT_EQ(points->currentPoint, 0);
}

TEST_F(CustomGameControllerTest, APlayerWithoutCameraPointsStillHasItsControlToggle) {
  CustomGameController& controller = MakeController(game::Modes::Tank, /*withCameraPoints=*/false);
  StepSeconds(0.3);
  EXPECT_EQ(controller.cameraController.Get(), nullptr);
  // Logged as information, not as a warning, since a player without camera points is a supported
  // setup.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PlayerTank has no camera points"));
  controller.ChangeController();
  EXPECT_TRUE(controller.enableTankController);
}

TEST_F(CustomGameControllerTest, ALevelWithoutAPlayerSaysSo) {
  CustomGameController& controller = MakeController(game::Modes::Artillery, /*withCameraPoints=*/false);
  // Cleared before any time is stepped, so the controller finds no player when it comes to look.
  game::SceneReferences::instance()->playerMain = nullptr;
  StepSeconds(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "names no player"));
  EXPECT_FALSE(fireButton->activeSelf());  // the artillery button rule does not need the player
  controller.ChangeController();
  EXPECT_TRUE(controller.enableTankController);
}

TEST_F(CustomGameControllerTest, TheControlToggleHandsTheTankControlsOldValueToTheArtillery) {
  CustomGameController& controller = MakeController(game::Modes::Tank);
  // The first call turns the tank controls from false to true and hands the old false to the
  // artillery. The second turns them back to false and hands over true, so after each call exactly
  // one of the two is on.
  controller.ChangeController();
  EXPECT_TRUE(controller.enableTankController);
  EXPECT_FALSE(controller.enableArtilleryController);
  controller.ChangeController();
  EXPECT_FALSE(controller.enableTankController);
  EXPECT_TRUE(controller.enableArtilleryController);
}

}  // namespace
