// The drone's weapon set and machine gun: the selection table, requests while halted, the view
// size, the gun's drain, empty button, refill and new press, its shot interval, and the hit-scan
// shot's messages, tracer and decal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_controller.h"
#include "game/core/pool_object.h"
#include "game/player/ac130_rotator.h"
#include "game/player/drone_camera_shaker.h"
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

// Drives the drone's weapons through the rig's controls and checks the results on the HUD, the
// gun's ammo bar and the scene. Tests let a frame run so that components start, select a weapon,
// press the shoot button and advance frame by frame. HoldFire() recognises a shot by the drop it
// causes in the ammo bar, so the bar links the controls to the timing checks. Aim, hit-scan
// effects and flares have fixtures of their own further down, on the same rig.
class WeaponsTest : public testing_support::DroneRigFixture {
protected:
  // Holds the shoot button for `frames` frames; returns the frame numbers (from 0) of the shots.
  std::vector<int> HoldFire(int frames) {
    // The caller must have pressed the button already; this only advances frames. A frame in which
    // the bar rises or stands still counts as no shot, so the method also works during a refill.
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
  // Seven differs from the 10 expected for the gun, so the ammo figure reveals which weapon it was
  // read from.
  launcher->currentammo = 7;
  for (int weapon = 1; weapon <= 3; ++weapon) {
    SCOPED_TRACE(weapon);
    weapons->changeWeapon(weapon, false);
    EXPECT_EQ(static_cast<int>(weapons->currentWeapon), weapon);
    EXPECT_EQ(gunObject->activeSelf(), weapon == 1);
    EXPECT_EQ(launcherObject->activeSelf(), weapon != 1);  // both missiles use the launcher
    EXPECT_EQ(weapons->currentWeaponObj.Get(), weapon == 1 ? gunObject : launcherObject);
    for (int n = 0; n < 3; ++n) {
      // Weapons count from 1 and the lists from 0: weapon 2 lights scope 1 and button picture 1,
      // and the others go dark.
      EXPECT_EQ(scopes[n]->activeSelf(), n == weapon - 1);
      EXPECT_EQ(buttonImages[n]->activeSelf(), n == weapon - 1);
    }
    EXPECT_EQ(hud->AirstrikeAmmo(), weapon == 1 ? 10 : 7);
    // Unselected texts turn white, whereas unselected icons and slider fills take the inactive
    // colour.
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
  // A number outside 1 to 3 is reported and changes nothing, so the last selection of the loop
  // stays.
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
  // The loop leaves the status at CINEMATICS, so this request is also made while halted. It gets
  // through because its second argument is true, which marks the starting selection.
  controls->AirStrikeGunChanged(static_cast<int>(Weapons::HomingMissile), true);
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
}

class PausedStartTest : public testing_support::DroneRigFixture {
protected:
  // The weapon passed to the rig is the one the scene starts with.
  PausedStartTest() : DroneRigFixture(Weapons::HomingMissile) {}
};

// The input controller's own request for the one-tap missile at start is refused while paused;
// the weapon set's scene value is applied all the same.
TEST_F(PausedStartTest, StartingSelectionIsAppliedWhilePaused) {
  // The pause is set before the first frame, so the components start while play is already halted.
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
  // The missile has a view size of 20 against the gun's 40, so the camera has a new size to ease
  // towards.
  weapons->changeWeapon(static_cast<int>(Weapons::OneTapMissile), false);
  const float before = view.orthographicSize;
  Frames(1);
  const float step = static_cast<float>(kFrame) * 10.0f;
  // Each frame covers a fraction of the distance left, namely ten times the frame time. With
  // frames of 0.02 s the fraction would be 0.2, and a view at 30 would go to 28.
  EXPECT_NEAR(view.orthographicSize, before + (20.0f - before) * step, 1e-3f);
  // STARTING is enough to hold the view: exact equality after five frames shows that no easing
  // step ran.
  GameController::gameStatus(GameStatus::STARTING);
  const float held = view.orthographicSize;
  Frames(5);
  EXPECT_EQ(view.orthographicSize, held);
}

TEST_F(WeaponsTest, HeldGunFiresAtItsIntervalOneBarUnitPerShot) {
  PlaceTarget();
  // A bar of 100 outlasts the 60 frames, so no refill disturbs the intervals. The maximum is
  // raised first so that 100 lies within the range when the value is set.
  gunBar->SetMaxValue(100.0f);
  gunBar->SetValue(100.0f);
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  const std::vector<int> shots = HoldFire(60);
  // One shot gives no interval, and the loop below would then pass without checking anything.
  ASSERT_GE(shots.size(), 2u);
  for (size_t n = 1; n < shots.size(); ++n) {
    const double gap = (shots[n] - shots[n - 1]) * kFrame;
    EXPECT_GE(gap, 0.1 - 1e-6) << n;  // 0.05 s flash + minigunwait 0.05 s
    // The upper bound allows two extra frames, since a shot can only fall on a whole frame and the
    // waits end between frames.
    EXPECT_LE(gap, 0.1 + 2 * kFrame) << n;
  }
  EXPECT_NEAR(gunBar->value(), 100.0f - static_cast<float>(shots.size()), 1e-4f);
  EXPECT_EQ(gun->currentammo, static_cast<int>(gunBar->value()));
  int hits = 0;
  // One shot writes several lines to the log; this line appears once per shot, so counting it
  // counts the hits.
  for (const std::string& line : damageLog) hits += line == "Cab Damage Cab" ? 1 : 0;
  EXPECT_EQ(hits, static_cast<int>(shots.size()));
  EXPECT_TRUE(gun->muzzle->activeSelf());
  controls->OnAirstrikeShootButtonUp();
  Frames(1);
  EXPECT_FALSE(gun->muzzle->activeSelf());
}

// Switching weapon between two shots puts the gun away while its shot gate is closed.
TEST_F(WeaponsTest, GunPutAwayBetweenShotsFiresAgainWhenSelected) {
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  // Two frames are shorter than the shot interval, so the gun has fired once and is still waiting
  // when it is put away.
  ASSERT_EQ(HoldFire(2).size(), 1u);
  weapons->changeWeapon(static_cast<int>(Weapons::OneTapMissile), false);
  // The gun object is inactive during these frames. If reopening the gate depended on a wait that
  // ends with the object, the gun would stay silent after it is selected again.
  Frames(10);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  EXPECT_FALSE(HoldFire(10).empty());
}

TEST_F(WeaponsTest, EmptyBarDisablesTheButtonUntilRefilledAndFiringNeedsANewPress) {
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  int shots = 0;
  // The limit on shots ends the loop if the gun goes on firing beyond what the bar holds.
  while (shootButton->interactable && shots <= static_cast<int>(kGunBarMax)) {
    shots += static_cast<int>(HoldFire(1).size());
  }
  // Every unit of the bar must yield one shot, and the button goes dead as soon as the last one is
  // spent.
  EXPECT_EQ(shots, static_cast<int>(kGunBarMax));
  EXPECT_EQ(gunBar->value(), 0.0f);
  EXPECT_FALSE(gun->canfire);
  EXPECT_TRUE(gun->isreloading);

  // Releasing and pressing again while the bar refills arms nothing and fires nothing.
  controls->OnAirstrikeShootButtonUp();
  controls->OnAirstrikeShootButtonDown();
  EXPECT_FALSE(gun->canfire);
  int refillFrames = 0;
  // The limit of 100 frames turns a refill that never finishes into a failed count instead of an
  // endless loop.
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
  // This press comes when the bar is full, unlike the one during the refill, so it arms the gun.
  controls->OnAirstrikeShootButtonDown();
  EXPECT_FALSE(HoldFire(30).empty());
}

TEST_F(WeaponsTest, ShotKicksTheGunBackAndTheRedLineOutEmptyingSpinsTheReloadIcon) {
  // The rest position is set before the gun starts, and away from the origin, so that a kick along
  // z can be told from a gun that lost its place.
  gun->MiniGunposition = {0.0f, -1.0f, 2.0f};
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  Frames(40);  // the gun starts (it was put away before its first frame) and its red line settles
  GameObject* redLine = gun->airStrike_MiniGunRedLine.Get();
  GameObject* reloadIcon = gun->airStrike_MinigunReload.Get();
  ASSERT_NE(redLine, nullptr);
  ASSERT_NE(reloadIcon, nullptr);
  // Hidden by hand, so that finding it active later proves that emptying the bar switched it on.
  reloadIcon->SetActive(false);
  controls->OnAirstrikeShootButtonDown();
  // Just one frame, because the kick and the red line begin to settle at once.
  ASSERT_EQ(HoldFire(1).size(), 1u);
  const Vec3 pose = gunObject->transform().LocalPosition();
  EXPECT_NEAR(pose.x, 0.0f, 1e-5f);
  EXPECT_NEAR(pose.y, -1.0f, 1e-5f);
  // The kick moves the gun back by 0.01 to 0.05 along z only, so z lies between 1.95 and 1.99
  // while x and y keep their rest values.
  EXPECT_GE(pose.z, 2.0f - 0.05f - 1e-5f);
  EXPECT_LE(pose.z, 2.0f - 0.01f + 1e-5f);
  EXPECT_LT(redLine->transform().LocalScale().x, 1.6f);  // kicked out to 1.6, settling back already
  EXPECT_GT(redLine->transform().LocalScale().x, 1.3f);
  controls->OnAirstrikeShootButtonUp();
  Frames(7);  // past 0.1 s
  EXPECT_TRUE(Near(redLine->transform().LocalScale(), Vec3{1.0f}, 1e-5f));

  controls->OnAirstrikeShootButtonDown();
  while (shootButton->interactable) Frames(1);
  EXPECT_EQ(gun->currentammo, 0);
  // The icon appears one frame after the last shot, not in the same frame.
  Frames(1);
  EXPECT_TRUE(reloadIcon->activeSelf());
  // 1.1 seconds later the icon has been put away again.
  StepSeconds(1.1);
  EXPECT_FALSE(reloadIcon->activeSelf());
}

TEST_F(WeaponsTest, EachShotShakesTheCameraFromTheFirerAtHalfStrength) {
  auto& shaker = world.CreateObject("CameraShaker").AddComponent<game::DroneCameraShaker>();
  Frames(1);
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  controls->OnAirstrikeShootButtonDown();
  // Exactly one shot, so the values below belong to a single shake and not to a sum of several.
  ASSERT_EQ(HoldFire(2).size(), 1u);
  EXPECT_EQ(shaker.ShakeMult, 0.5f);
  EXPECT_TRUE(Near(shaker.PositionShaker, firer->transform().Position(), 1e-5f));
  EXPECT_LT(shaker.forcePower.z, 0.0f);  // the world forward, reversed (and decaying)
  EXPECT_GE(shaker.forcePower.z, -1.0f);
}

TEST_F(WeaponsTest, GunshipOrbitsThePointUnderTheCrosshairOfTheFirer) {
  auto& orbit = world.CreateObject("Gunship").AddComponent<game::Ac130Rotator>();
  // The aim point is written straight into the firer; one frame later the gunship must have taken
  // it over as its own target.
  firer->TargetRotate = {4.0f, 0.0f, -7.0f};
  Frames(1);
  EXPECT_TRUE(Near(orbit.Target, firer->TargetRotate, 1e-5f));
}

class HitScanTest : public testing_support::DroneRigFixture {
protected:
  // Both inaccuracies are zeroed so that the shot runs straight and its end point can be computed
  // exactly. The templates are members with initialisers, so they exist before this body uses
  // them.
  HitScanTest() {
    // Two points: the muzzle at index 0 and the point of impact at index 1.
    tracerTemplate.AddComponent<engine::LineRenderer>().SetPositionCount(2);
    firer->tracerPool = &Pool("Tracers", tracerTemplate);
    firer->impactPool = &Pool("Impacts", decalTemplate);
    firer->currentmuzzle = gun->muzzle;
    firer->inaccuracy = 0.0f;
    gun->inaccuracy = 0.0f;
  }
  // A pool of two copies of `source`.
  game::PoolObject& Pool(const std::string& name, GameObject& source) {
    auto& pool = world.CreateObject(name).AddComponent<game::PoolObject>(&source);
    // The size is set before the first frame, since that is when the pool fills.
    pool.amountToPool = 2;
    return pool;
  }
  // The copies of `pool` that are switched on.
  static std::vector<GameObject*> Shown(const game::PoolObject& pool) {
    std::vector<GameObject*> shown;
    for (const auto& copy : pool._pooledObjects) {
      // A pooled copy may have been destroyed, so the reference is tested before it is asked
      // whether it is active.
      if (copy && copy->activeSelf()) shown.push_back(copy.Get());
    }
    return shown;
  }

  GameObject& tracerTemplate = world.CreateTemplate("Tracer");
  GameObject& decalTemplate = world.CreateTemplate("Decal");
};

TEST_F(HitScanTest, HitSendsTheMessagesInOrderAndLeavesATracerAndADecal) {
  GameObject& cab = PlaceTarget();
  // Moves the muzzle off its parent's origin, so a tracer that began at the wrong object would be
  // noticed.
  gun->muzzle->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  Frames(1);
  damageLog.clear();
  firer->fire();
  // Damage goes to the struck cab alone. The two messages that carry 35 travel upwards, so each
  // reaches the cab first and then the truck above it.
  const std::vector<std::string> expected = {
      "Cab Damage Cab",          "Cab DamageFromTank 35",     "Truck DamageFromTank 35",
      "Cab MainBody_Damaged 35", "Truck MainBody_Damaged 35",
  };
  EXPECT_EQ(damageLog, expected);
  const std::vector<GameObject*> tracers = Shown(*firer->tracerPool);
  ASSERT_EQ(tracers.size(), 1u);
  const auto* line = tracers[0]->GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(Near(line->positions[0], gun->muzzle->transform().Position(), 1e-4f));
  // The shot travels along +z and the cab reaches one unit either side of its centre, so it
  // strikes the face at the lower z.
  const float nearFace = cab.transform().Position().z - 1.0f;
  EXPECT_NEAR(line->positions[1].z, nearFace, 1e-3f);
  const std::vector<GameObject*> decals = Shown(*firer->impactPool);
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_NEAR(decals[0]->transform().Position().z, nearFace, 1e-3f);
  EXPECT_TRUE(Near(decals[0]->transform().Up(), Vec3{0.0f, 0.0f, -1.0f}, 1e-4f));  // along the face's normal
}

TEST_F(HitScanTest, DamageReachesTheStruckHitBoxWhoseOwnBodyIsOff) {
  // A soldier's hit box: its ragdoll body is off, so the soldier's body is the one that moves it.
  GameObject& cab = PlaceTarget();
  // The truck has the working body and the cab a disabled one. A shot that addressed the body
  // instead of the collider it struck would send its first message to the truck.
  cab.transform().Parent()->Owner().AddComponent<engine::Rigidbody>().isKinematic = true;
  cab.AddComponent<engine::Rigidbody>().enabled(false);
  Frames(1);
  damageLog.clear();
  firer->fire();
  ASSERT_FALSE(damageLog.empty());
  EXPECT_EQ(damageLog[0], "Cab Damage Cab");
}

TEST_F(HitScanTest, SteadyFireReusesThePooledEffects) {
  PlaceTarget();
  Frames(1);  // the pools fill
  // Twenty shots against pools of two, so copies have to be used again many times.
  for (int shot = 0; shot < 20; ++shot) {
    firer->fire();
    Frames(1);
  }
  std::vector<engine::LineRenderer*> lines;
  // Passing true counts inactive tracers too, so an extra copy that was merely switched off would
  // still show up.
  world.FindObjectsOfType(lines, true);
  EXPECT_EQ(lines.size(), 2u);  // the pool's two tracers, no more
  EXPECT_FALSE(Shown(*firer->tracerPool).empty());
}

TEST_F(HitScanTest, MissLeavesNoTracerAndSendsNothing) {
  GameObject& cab = PlaceTarget();
  // 50 units to the side takes the cab out of the line of fire without removing it.
  cab.transform().SetPosition({50.0f, 0.0f, 0.0f});
  Frames(1);
  firer->fire();
  EXPECT_TRUE(damageLog.empty());
  EXPECT_TRUE(Shown(*firer->tracerPool).empty());
  EXPECT_TRUE(Shown(*firer->impactPool).empty());
  // The cab must not have gained a child either, such as a decal attached to it.
  EXPECT_EQ(cab.transform().ChildCount(), 0);
}

}  // namespace

namespace {

// Screen points [px] within `tolerance` of each other.
testing::AssertionResult NearOnScreen(engine::Vec2 actual, engine::Vec2 expected, float tolerance) {
  // The points get z = 0 so that the comparison for three-dimensional vectors can be used on
  // pixels.
  return Near(Vec3(actual, 0.0f), Vec3(expected, 0.0f), tolerance);
}

// A camera looking straight down on a floor, and three crosshairs on a canvas.
class CrosshairTest : public testing_support::DroneRigFixture {
protected:
  CrosshairTest() {
    GameObject& eye = world.CreateObject("Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 20.0f;
    // Turning 90 degrees about x points the camera down from a height of 30. The floor is 1 thick
    // and centred at the origin, so its top lies at 0.5.
    eye.transform().SetPositionAndRotation({0.0f, 30.0f, 0.0f}, engine::Euler({90.0f, 0.0f, 0.0f}));
    floor.AddComponent<engine::BoxCollider>().size(engine::Vec3{200.0f, 1.0f, 200.0f});

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Three clearly different offsets from the canvas centre, so the aim point tells which
    // crosshair was chosen.
    const engine::Vec2 offsets[] = {{-200.0f, 0.0f}, {300.0f, 100.0f}, {-50.0f, -120.0f}};
    for (engine::Vec2 offset : offsets) {
      GameObject& crosshair = canvas.CreateChild("Crosshair");
      crosshair.AddComponent<engine::RectTransform>().anchoredPosition = offset;
      crosshairs.push_back(&crosshair);
      // The HUD list has the same order as `crosshairs`, which is what makes first and third
      // meaningful.
      hud->AirStrikeMachineMiddleCrossHair.emplace_back(&crosshair);
    }
    // With the first one off, the first active crosshair is the second, so always taking index 0
    // would fail.
    crosshairs[0]->SetActive(false);
    Frames(1);
    weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), false);
  }

  // Where the aim point shows on the screen [px].
  engine::Vec2 AimOnScreen() const { return engine::Vec2(camera->WorldToScreenPoint(firer->TargetRotate)); }

  engine::Camera* camera = nullptr;
  GameObject& floor = world.CreateObject("Floor");
  std::vector<GameObject*> crosshairs;
};

TEST_F(CrosshairTest, AimFollowsTheFirstActiveCrosshairElseTheThird) {
  const engine::Vec2 centre(static_cast<float>(engine::Screen::width()) / 2.0f,
                            static_cast<float>(engine::Screen::height()) / 2.0f);
  Frames(1);
  EXPECT_TRUE(NearOnScreen(firer->currentShootPositionInViewPort, centre + engine::Vec2{300.0f, 100.0f}, 1e-2f));
  // The tolerance is wider here because the point has gone from the screen to the floor and back.
  EXPECT_TRUE(NearOnScreen(AimOnScreen(), firer->currentShootPositionInViewPort, 0.5f));
  EXPECT_NEAR(firer->TargetRotate.y, 0.5f, 1e-3f);  // the floor's top

  // Now none is active, and the third still supplies its position although it is switched off
  // itself.
  crosshairs[1]->SetActive(false);
  crosshairs[2]->SetActive(false);
  Frames(1);
  EXPECT_TRUE(NearOnScreen(firer->currentShootPositionInViewPort, centre + engine::Vec2{-50.0f, -120.0f}, 1e-2f));
  EXPECT_TRUE(NearOnScreen(AimOnScreen(), firer->currentShootPositionInViewPort, 0.5f));
}

TEST_F(CrosshairTest, AimStaysWhereItWasOverTheSkyAndWhilePlayIsHalted) {
  Frames(1);
  const Vec3 aim = firer->TargetRotate;
  floor.transform().SetPosition({0.0f, 100.0f, 0.0f});  // above the camera: nothing below
  Frames(2);
  EXPECT_TRUE(Near(firer->TargetRotate, aim, 1e-5f));
  // The floor's top is now at -3.5, so the aim would change if it were updated. The pause must
  // hold the old point, and INGAME must then let the new height through.
  floor.transform().SetPosition({0.0f, -4.0f, 0.0f});
  GameController::gameStatus(GameStatus::PAUSED);
  Frames(2);
  EXPECT_TRUE(Near(firer->TargetRotate, aim, 1e-5f));
  GameController::gameStatus(GameStatus::INGAME);
  Frames(2);
  EXPECT_NEAR(firer->TargetRotate.y, -3.5f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(CrosshairTest, TapOnAnEnemyRocketLaunchesAFlareFromTheLaunchPoint) {
  GameObject& flare = world.CreateTemplate("Flare");
  // The launch point sits one unit below the firer, so a flare created at the firer's own position
  // would not pass.
  GameObject& launchPoint = firer->gameObject().CreateChild("FlarePoint");
  launchPoint.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
  firer->Flare = &flare;
  firer->flairShootPosition = &launchPoint;
  GameObject& rocket = world.CreateObject("Rocket");
  rocket.SetTag("EnemyRocketHoming");
  rocket.transform().SetPosition({6.0f, 3.0f, -4.0f});
  // The tap has to hit a collider, and the tag set above tells a rocket from other objects.
  rocket.AddComponent<engine::SphereCollider>().radius(1.0f);
  Frames(1);
  engine::InputFeed& feed = input.Feed();

  auto flares = [&] {
    int count = 0;
    // Whole names are compared, so the FlarePoint child is not counted; each match adds one.
    for (const engine::Transform* child : firer->transform().Children()) count += child->Owner().name == "Flare";
    return count;
  };
  // A full tap on the floor comes first, to show that a press alone launches nothing. It is
  // released so that the next one counts as a new press.
  feed.PointerDown(engine::Vec2(camera->WorldToScreenPoint({-8.0f, 0.5f, 8.0f})));  // the floor
  Frames(1);
  feed.PointerUp(engine::Vec2(camera->WorldToScreenPoint({-8.0f, 0.5f, 8.0f})));
  Frames(1);
  EXPECT_EQ(flares(), 0);

  feed.PointerDown(engine::Vec2(camera->WorldToScreenPoint(rocket.transform().Position())));
  Frames(1);
  // The flare is there one frame after the press, while the pointer is still down.
  ASSERT_EQ(flares(), 1);
  const GameObject* copy = nullptr;
  for (const engine::Transform* child : firer->transform().Children()) {
    if (child->Owner().name == "Flare") copy = &child->Owner();
  }
  // The position comes from the launch point but the rotation from the firer.
  EXPECT_TRUE(Near(copy->transform().Position(), launchPoint.transform().Position(), 1e-4f));
  EXPECT_TRUE(Near(copy->transform().Rotation(), firer->transform().Rotation()));
}

}  // namespace
