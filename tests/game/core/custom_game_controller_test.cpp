// The tank and artillery levels' switches: the control toggle and the fire button, hidden in
// artillery levels once the level has started.
#include "game/core/custom_game_controller.h"

#include <gtest/gtest.h>

#include "game/core/data_controller.h"
#include "game/core/modes.h"
#include "game/core/scene_references.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using game::CustomGameController;

class CustomGameControllerTest : public testing_support::GameFixture {
protected:
  CustomGameController& MakeController(game::Modes mode) {
    game::DataController::lastSelectedGameMode(static_cast<int>(mode));
    player = &world.CreateObject("PlayerTank");
    world.CreateObject("SceneReferences").AddComponent<game::SceneReferences>().playerMain = player;
    fireButton = &world.CreateObject("FireButton");
    auto& controller = world.CreateObject("CustomGame").AddComponent<CustomGameController>();
    controller.fireButton = fireButton;
    controller.enableFireBtn = true;
    return controller;
  }

  GameObject* player = nullptr;
  GameObject* fireButton = nullptr;
};

TEST_F(CustomGameControllerTest, AnArtilleryLevelHidesTheFireButtonAtAQuarterSecondAndTheButtonTogglesIt) {
  CustomGameController& controller = MakeController(game::Modes::Artillery);
  StepSeconds(0.2);
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_EQ(controller.playerObject.Get(), nullptr);
  StepSeconds(0.1);
  EXPECT_FALSE(fireButton->activeSelf());
  EXPECT_FALSE(controller.enableFireBtn);
  EXPECT_EQ(controller.playerObject.Get(), player);
  controller.EnableShootBtn();
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_TRUE(controller.enableFireBtn);
  controller.EnableShootBtn();
  EXPECT_FALSE(fireButton->activeSelf());
  EXPECT_FALSE(controller.enableFireBtn);
}

TEST_F(CustomGameControllerTest, OtherLevelsKeepTheFireButton) {
  CustomGameController& controller = MakeController(game::Modes::Tank);
  StepSeconds(0.5);
  EXPECT_TRUE(fireButton->activeSelf());
  EXPECT_TRUE(controller.enableFireBtn);
  EXPECT_EQ(controller.playerObject.Get(), player);
}

TEST_F(CustomGameControllerTest, TheControlToggleHandsTheTankControlsOldValueToTheArtillery) {
  CustomGameController& controller = MakeController(game::Modes::Tank);
  controller.ChangeController();
  EXPECT_TRUE(controller.enableTankController);
  EXPECT_FALSE(controller.enableArtilleryController);
  controller.ChangeController();
  EXPECT_FALSE(controller.enableTankController);
  EXPECT_TRUE(controller.enableArtilleryController);
}

}  // namespace
