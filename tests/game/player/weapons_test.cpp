// The drone's weapon set and machine gun: the selection table, requests while halted, the view
// size, the gun's drain, empty button, refill and new press, its shot interval, and the hit-scan
// shot's messages, tracer and decal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_controller.h"
#include "tests/game/player/drone_rig_fixture.h"
#include "tests/support/math_checks.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using game::GameController;
using game::GameStatus;
using game::Weapons;
using testing_support::Near;

class WeaponsTest : public testing_support::DroneRigFixture {
protected:
  // Holds the shoot button for `frames` frames; returns the frame numbers (from 0) of the shots.
  std::vector<int> HoldFire(int frames) {
    std::vector<int> shots;
    for (int f = 0; f < frames; ++f) {
      const float before = gunBar->value();
      Frames(1);
      if (gunBar->value() < before) shots.push_back(f);
    }
    return shots;
  }
};

TEST_F(WeaponsTest, SelectionShowsTheWeaponItsSightPicturesAndColours) {
  Frames(1);
  const Vec4 active = hud->AirStrikeActiveColor;
  const Vec4 inactive = hud->AirStrikeInactiveColor;
  const Vec4 white{1.0f};
  launcher->currentammo = 7;
  for (int weapon = 1; weapon <= 3; ++weapon) {
    SCOPED_TRACE(weapon);
    weapons->changeWeapon(weapon, false);
    EXPECT_EQ(static_cast<int>(weapons->currentWeapon), weapon);
    EXPECT_EQ(gunObject->activeSelf(), weapon == 1);
    EXPECT_EQ(launcherObject->activeSelf(), weapon != 1);  // both missiles use the launcher
    EXPECT_EQ(weapons->currentWeaponObj.Get(), weapon == 1 ? gunObject : launcherObject);
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(scopes[n]->activeSelf(), n == weapon - 1);
      EXPECT_EQ(buttonImages[n]->activeSelf(), n == weapon - 1);
    }
    EXPECT_EQ(hud->AirstrikeAmmo(), weapon == 1 ? 10 : 7);
    EXPECT_EQ(hud->AirStrikeMiniGunText->color, weapon == 1 ? active : white);
    EXPECT_EQ(hud->AirStrikeGriffinText->color, weapon == 2 ? active : white);
    EXPECT_EQ(hud->AirStrikeHomingMissileText->color, weapon == 3 ? active : white);
    EXPECT_EQ(hud->AirStrikeMiniGunIcon->color, weapon == 1 ? active : inactive);
    EXPECT_EQ(hud->AirStrikeGriffinSliderFillArea->color, weapon == 2 ? active : inactive);
    EXPECT_EQ(hud->AirStrikeHomingMissileIcon->color, weapon == 3 ? active : inactive);
    EXPECT_EQ(weapons->isMiniGun, weapon == 1);
    EXPECT_EQ(weapons->isMissile, weapon == 2);
    EXPECT_EQ(weapons->isHomingMissile, weapon == 3);
  }
  weapons->changeWeapon(4, false);
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no weapon 4"));
}

TEST_F(WeaponsTest, WeaponSetHandsTheGunAndLauncherToTheDisplay) {
  Frames(1);
  EXPECT_EQ(hud->AirStrikeMiniGunScript.Get(), gun);
  EXPECT_EQ(hud->AirStrikeMissileGunScript.Get(), launcher);
}

TEST_F(WeaponsTest, RequestsWhileHaltedAreIgnoredButTheStartingSelectionIsApplied) {
  Frames(1);
  for (GameStatus halted : {GameStatus::PAUSED, GameStatus::GAMEOVER, GameStatus::CINEMATICS}) {
    GameController::gameStatus(halted);
    controls->AirStrikeGunChangedBtn(static_cast<int>(Weapons::HomingMissile));
    EXPECT_NE(weapons->currentWeapon, Weapons::HomingMissile) << game::ToString(halted);
  }
  controls->AirStrikeGunChanged(static_cast<int>(Weapons::HomingMissile), true);
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
}

class PausedStartTest : public testing_support::DroneRigFixture {
protected:
  PausedStartTest() : DroneRigFixture(Weapons::HomingMissile) {}
};

// The input controller's own request for the one-tap missile at start is refused while paused;
// the weapon set's scene value is applied all the same.
TEST_F(PausedStartTest, StartingSelectionIsAppliedWhilePaused) {
  GameController::gameStatus(GameStatus::PAUSED);
  Frames(1);
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
  EXPECT_TRUE(scopes[2]->activeSelf());
  EXPECT_FALSE(gunObject->activeSelf());
}

TEST_F(WeaponsTest, ViewSizeEasesTowardsTheSelectedWeaponsOnlyWhilePlayRuns) {
  auto& view = world.CreateObject("VirtualCamera").AddComponent<engine::Camera>();
  view.orthographicSize = 10.0f;
  weapons->virtualCam = &view;
  weapons->MiniGunCamView = 40;
  weapons->MissileCamView = 20;
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::OneTapMissile), false);
  const float before = view.orthographicSize;
  Frames(1);
  const float step = static_cast<float>(kFrame) * 10.0f;
  EXPECT_NEAR(view.orthographicSize, before + (20.0f - before) * step, 1e-3f);
  GameController::gameStatus(GameStatus::STARTING);
  const float held = view.orthographicSize;
  Frames(5);
  EXPECT_EQ(view.orthographicSize, held);
}

TEST_F(WeaponsTest, HeldGunFiresAtItsIntervalOneBarUnitPerShot) {
  PlaceTarget();
  gunBar->SetMaxValue(100.0f);
  gunBar->SetValue(100.0f);
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  const std::vector<int> shots = HoldFire(60);
  ASSERT_GE(shots.size(), 2u);
  for (size_t n = 1; n < shots.size(); ++n) {
    const double gap = (shots[n] - shots[n - 1]) * kFrame;
    EXPECT_GE(gap, 0.1 - 1e-6) << n;  // 0.05 s flash + minigunwait 0.05 s
    EXPECT_LE(gap, 0.1 + 2 * kFrame) << n;
  }
  EXPECT_NEAR(gunBar->value(), 100.0f - static_cast<float>(shots.size()), 1e-4f);
  EXPECT_EQ(gun->currentammo, static_cast<int>(gunBar->value()));
  int hits = 0;
  for (const std::string& line : damageLog) hits += line == "Cab Damage Cab" ? 1 : 0;
  EXPECT_EQ(hits, static_cast<int>(shots.size()));
  EXPECT_TRUE(gun->muzzle->activeSelf());
  controls->OnAirstrikeShootButtonUp();
  Frames(1);
  EXPECT_FALSE(gun->muzzle->activeSelf());
}

TEST_F(WeaponsTest, EmptyBarDisablesTheButtonUntilRefilledAndFiringNeedsANewPress) {
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  int shots = 0;
  while (shootButton->interactable && shots <= static_cast<int>(kGunBarMax)) {
    shots += static_cast<int>(HoldFire(1).size());
  }
  EXPECT_EQ(shots, static_cast<int>(kGunBarMax));
  EXPECT_EQ(gunBar->value(), 0.0f);
  EXPECT_FALSE(gun->canfire);
  EXPECT_TRUE(gun->isreloading);

  // Releasing and pressing again while the bar refills arms nothing and fires nothing.
  controls->OnAirstrikeShootButtonUp();
  controls->OnAirstrikeShootButtonDown();
  EXPECT_FALSE(gun->canfire);
  int refillFrames = 0;
  while (!shootButton->interactable && refillFrames < 100) {
    const float before = gunBar->value();
    Frames(1);
    EXPECT_GE(gunBar->value(), before);  // no shot takes a unit
    ++refillFrames;
  }
  // ceil(5 / 0.3) = 17 frames fill the bar, the frame after finds it full.
  EXPECT_EQ(refillFrames, 18);
  EXPECT_EQ(gunBar->value(), kGunBarMax);
  EXPECT_FALSE(gun->isreloading);

  // The button is back, but the gun stays silent until a new press.
  EXPECT_TRUE(HoldFire(30).empty());
  controls->OnAirstrikeShootButtonDown();
  EXPECT_FALSE(HoldFire(30).empty());
}

class HitScanTest : public testing_support::DroneRigFixture {
protected:
  HitScanTest() {
    tracerTemplate.AddComponent<engine::LineRenderer>().SetPositionCount(2);
    firer->lineprefab = &tracerTemplate;
    firer->impactnormal = &decalTemplate;
    firer->currentmuzzle = gun->muzzle;
    firer->inaccuracy = 0.0f;
    gun->inaccuracy = 0.0f;
  }
  GameObject& tracerTemplate = world.CreateTemplate("Tracer");
  GameObject& decalTemplate = world.CreateTemplate("Decal");
};

TEST_F(HitScanTest, HitSendsTheMessagesInOrderAndLeavesATracerAndADecal) {
  GameObject& cab = PlaceTarget();
  gun->muzzle->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  Frames(1);
  damageLog.clear();
  firer->fire();
  const std::vector<std::string> expected = {
      "Cab Damage Cab",          "Cab DamageFromTank 35",     "Truck DamageFromTank 35",
      "Cab MainBody_Damaged 35", "Truck MainBody_Damaged 35",
  };
  EXPECT_EQ(damageLog, expected);
  ASSERT_EQ(firer->transform().ChildCount(), 1);
  const auto* line = firer->transform().GetChild(0)->Owner().GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(Near(line->positions[0], gun->muzzle->transform().Position(), 1e-4f));
  EXPECT_NEAR(line->positions[1].z, cab.transform().Position().z - 1.0f, 1e-3f);  // the box's near face
  ASSERT_EQ(cab.transform().ChildCount(), 1);
  EXPECT_EQ(cab.transform().GetChild(0)->Owner().name.rfind("Decal", 0), 0u);
}

TEST_F(HitScanTest, MissLeavesNoTracerAndSendsNothing) {
  GameObject& cab = PlaceTarget();
  cab.transform().SetPosition({50.0f, 0.0f, 0.0f});
  Frames(1);
  firer->fire();
  EXPECT_TRUE(damageLog.empty());
  EXPECT_EQ(firer->transform().ChildCount(), 0);
  EXPECT_EQ(cab.transform().ChildCount(), 0);
}

}  // namespace
