// The drone level's controls: the thermal-view switch and its counter, shoot presses and
// releases with the halted test and the shoot button's state, and the ammunition bars' refill.
#include <gtest/gtest.h>

#include "game/core/game_controller.h"
#include "tests/game/player/drone_rig_fixture.h"

namespace {

using game::GameController;
using game::GameStatus;
using game::InputController;
using game::Weapons;
using testing_support::EventCounter;

class InputControllerTest : public testing_support::DroneRigFixture {
protected:
  EventCounter<> viewOn{InputController::FlirEffect};
  EventCounter<> viewOff{InputController::FlirEffectDisable};
};

TEST_F(InputControllerTest, ThermalViewIsOnAtStartWithoutAPress) {
  EXPECT_FALSE(volume->activeSelf());
  Frames(1);
  EXPECT_TRUE(controls->isFlirEffect);
  EXPECT_EQ(controls->i, 1);
  EXPECT_TRUE(volume->activeSelf());
  EXPECT_EQ(viewOn.count, 1);
  EXPECT_EQ(viewOff.count, 0);
}

TEST_F(InputControllerTest, PressesTurnTheViewOffThenOnAgain) {
  Frames(1);
  controls->FlirEffectClicked();
  EXPECT_FALSE(controls->isFlirEffect);
  EXPECT_FALSE(volume->activeSelf());
  EXPECT_EQ(controls->i, 0);
  controls->FlirEffectClicked();
  EXPECT_TRUE(controls->isFlirEffect);
  EXPECT_TRUE(volume->activeSelf());
  EXPECT_EQ(controls->i, 1);
  EXPECT_EQ(viewOn.count, 2);
  EXPECT_EQ(viewOff.count, 1);
}

// The ending cutscene turns the view off without touching the counter, so the next press only
// completes the cycle (off again) and the one after turns it on.
TEST_F(InputControllerTest, AfterAnOutsideSwitchOffTheNextPressLeavesItOffAndTheOneAfterTurnsItOn) {
  Frames(1);
  controls->flirEffectDisabled();
  EXPECT_FALSE(volume->activeSelf());
  EXPECT_EQ(controls->i, 1);
  controls->FlirEffectClicked();
  EXPECT_FALSE(controls->isFlirEffect);
  EXPECT_FALSE(volume->activeSelf());
  EXPECT_EQ(controls->i, 0);
  EXPECT_EQ(viewOff.count, 2);
  controls->FlirEffectClicked();
  EXPECT_TRUE(controls->isFlirEffect);
  EXPECT_TRUE(volume->activeSelf());
}

TEST_F(InputControllerTest, ShootPressArmsTheSelectedWeaponOnlyWhilePlayRuns) {
  struct Case {
    GameStatus status;
    bool arms;
  };
  const Case cases[] = {
      {GameStatus::INGAME, true},      {GameStatus::MENU, true},     {GameStatus::PAUSED, false},
      {GameStatus::GAMEOVER, false},   {GameStatus::GAMEWIN, false}, {GameStatus::STARTING, false},
      {GameStatus::CINEMATICS, false},
  };
  Frames(1);
  for (Weapons weapon : {Weapons::MachineGun, Weapons::OneTapMissile, Weapons::HomingMissile}) {
    weapons->changeWeapon(static_cast<int>(weapon), true);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(game::ToString(c.status)) + " weapon " + std::to_string(static_cast<int>(weapon)));
      gun->canfire = false;
      launcher->canfire = false;
      GameController::gameStatus(c.status);
      controls->OnAirstrikeShootButtonDown();
      EXPECT_EQ(gun->canfire, c.arms && weapon == Weapons::MachineGun);
      EXPECT_EQ(launcher->canfire, c.arms && weapon != Weapons::MachineGun);
    }
  }
}

TEST_F(InputControllerTest, ShootPressOnANonInteractableButtonArmsNothing) {
  Frames(1);
  shootButton->interactable = false;
  for (Weapons weapon : {Weapons::MachineGun, Weapons::OneTapMissile}) {
    weapons->changeWeapon(static_cast<int>(weapon), false);
    controls->OnAirstrikeShootButtonDown();
  }
  EXPECT_FALSE(gun->canfire);
  EXPECT_FALSE(launcher->canfire);
}

TEST_F(InputControllerTest, ReleaseClearsOnlyTheMachineGunWhateverIsSelected) {
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::HomingMissile), false);
  gun->canfire = true;
  launcher->canfire = true;
  GameController::gameStatus(GameStatus::PAUSED);  // releases work in any status
  controls->OnAirstrikeShootButtonUp();
  EXPECT_FALSE(gun->canfire);
  EXPECT_TRUE(launcher->canfire);
}

TEST_F(InputControllerTest, WeaponButtonAsksTheWeaponSet) {
  Frames(1);
  controls->AirStrikeGunChangedBtn(static_cast<int>(Weapons::HomingMissile));
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
}

// The bars refill with no status test, which pausing shows: the machine gun's own step (which
// skips while paused) cannot add to its bar then.
TEST_F(InputControllerTest, BarsRefillPerFrameTheGunsOnlyWhileAnotherWeaponIsSelected) {
  struct Case {
    Weapons selected;
    float gunBarGain;
  };
  for (const Case c : {Case{Weapons::MachineGun, 0.0f}, Case{Weapons::OneTapMissile, 10 * 0.3f}}) {
    SCOPED_TRACE(static_cast<int>(c.selected));
    GameController::gameStatus(GameStatus::INGAME);
    Frames(1);
    weapons->changeWeapon(static_cast<int>(c.selected), true);
    gunBar->SetValue(1.0f);
    oneTapBar->SetValue(1.0f);
    homingBar->SetValue(1.0f);
    GameController::gameStatus(GameStatus::PAUSED);
    Frames(10);
    EXPECT_NEAR(gunBar->value(), 1.0f + c.gunBarGain, 1e-4f);
    EXPECT_NEAR(oneTapBar->value(), 1.05f, 1e-4f);
    EXPECT_NEAR(homingBar->value(), 1.05f, 1e-4f);
  }
  Frames(100);
  EXPECT_EQ(gunBar->value(), kGunBarMax);  // the bar holds at its maximum
}

}  // namespace
