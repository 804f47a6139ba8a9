/*
 * Builds small worlds of units, rockets and buttons and checks how app::LookAtScreen and
 * app::ScreenWatch report them as points on the screen. The fixture puts the camera in first, so a
 * test places its objects, takes a look and compares the result with pixels worked out by hand. A
 * ScreenView is a snapshot, so after changing the world a test has to look again. A ScreenWatch
 * carries what it found from one look to the next and must be kept between frames.
 */
#include "app/screen_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/enemies/drone_enemy_damage.h"
#include "game/player/heat_up_slider.h"
#include "platform/hudmarkers/marker_element.h"
#include "tests/support/top_down_camera.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using platform::hudmarkers::MarkerElement;

constexpr Vec2 kScreen{1920.0f, 1080.0f};

// A camera 50 m above the origin looking straight down, 40 m of ground high: world x shows as
// screen x and world z as screen y, 27 px a metre, the origin in the screen's middle.
class ScreenViewTest : public testing_support::WorldFixture {
protected:
  ScreenViewTest() { testing_support::AddTopDownCamera(world); }

  // A unit standing at `at` with its marker 2.2 m over it, drawn when `shown`.
  engine::GameObject& Unit(const std::string& name, Vec3 at, bool shown = true) {
    engine::GameObject& unit = world.CreateObject(name);
    // Friends are made with this tag too, so the tag alone does not tell friend from foe.
    unit.SetTag("Enemy");
    unit.transform().SetPosition(at);
    engine::GameObject& marker = unit.CreateChild("Marker");
    marker.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    // The marker is the unit's first child and the tests reach it as Children()[0], so further
    // parts have to be added after it.
    marker.AddComponent<MarkerElement>().EnableParts(shown);
    return unit;
  }

  // Puts a 100 x 100 px button near the lower right corner whose listener names `method` and
  // carries `argument`. The argument also sets the height, 150 px a step, so buttons on one canvas
  // do not overlap: argument 0 is centred at (1820, 100), argument 2 at (1820, 400).
  engine::Button& ButtonCalling(engine::GameObject& canvas, const std::string& name, const std::string& method,
                                int argument = 0) {
    engine::GameObject& object = canvas.CreateChild(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {1.0f, 0.0f};
    rect.sizeDelta = {100.0f, 100.0f};
    rect.anchoredPosition = {-100.0f, 100.0f + 150.0f * static_cast<float>(argument)};
    auto& button = object.AddComponent<engine::Button>();
    engine::UiListener listener;
    listener.method = method;
    listener.argument = engine::ListenerArgument::Int;
    listener.intArgument = argument;
    button.onClick.push_back(listener);
    return button;
  }

  app::ScreenView Look() { return app::LookAtScreen(world, kScreen); }
};

TEST_F(ScreenViewTest, UnitsShowWhereTheirBodiesAreWithTheirMarkersKinds) {
  Unit("Sentry", {0.0f, 0.0f, 5.0f});
  // Apart from where it stands, the friend differs from the sentry only in its icon's tint, which
  // is what has to make it friendly in the view.
  Unit("Friend", {-10.0f, 0.0f, 0.0f})
      .transform()
      .Children()[0]
      ->Owner()
      .GetComponent<MarkerElement>()
      ->onScreenIcon.tint = {0.44f, 0.87f, 1.0f, 1.0f};
  engine::GameObject& tank = Unit("Tank", {10.0f, 0.0f, 0.0f});
  tank.AddComponent<game::DroneEnemyDamage>();
  tank.CreateChild("Hull").AddComponent<engine::MeshRenderer>();
  engine::GameObject& turret = tank.CreateChild("Turret");
  // The hull stays at z 0 and the turret sits at z 2, so the middle of the drawn parts is at z 1,
  // away from the tank's own position.
  turret.transform().SetLocalPosition({0.0f, 2.0f, 2.0f});
  turret.AddComponent<engine::MeshRenderer>();

  const app::ScreenView view = Look();
  // The indexes below count on units being listed in the order they were made.
  ASSERT_EQ(view.units.size(), 3u);
  // A soldier drawn without a model: between its feet and its marker; seen from above, its spot.
  EXPECT_TRUE(view.units[0].inView);
  EXPECT_NEAR(view.units[0].point.x, 960.0f, 0.5f);
  // 5 m along z is 135 px up from the middle, so y is 675; the height between feet and marker does
  // not show from above.
  EXPECT_NEAR(view.units[0].point.y, 540.0f + 5.0f * 27.0f, 0.5f);
  EXPECT_FALSE(view.units[0].friendly);
  EXPECT_FALSE(view.units[0].vehicle);
  EXPECT_TRUE(view.units[1].friendly);
  // A vehicle: the middle of its drawn parts.
  EXPECT_TRUE(view.units[2].vehicle);
  EXPECT_NEAR(view.units[2].point.x, 960.0f + 10.0f * 27.0f, 0.5f);
  // The middle at z 1 gives 540 + 27 = 567; a view that used the tank's own position would give
  // 540.
  EXPECT_NEAR(view.units[2].point.y, 540.0f + 1.0f * 27.0f, 0.5f);
}

// Both units stand 100 m out, 2700 px from the middle of the screen, so the body is far past the
// edge at 960 px. Only the one whose marker still has its off-screen arrow is listed.
TEST_F(ScreenViewTest, AUnitOutOfViewShowsOnlyThroughItsMarkersArrow) {
  Unit("FarEast", {100.0f, 0.0f, 0.0f});
  engine::GameObject& noArrow = Unit("FarWest", {-100.0f, 0.0f, 0.0f});
  noArrow.transform().Children()[0]->Owner().GetComponent<MarkerElement>()->offScreenArrow.enabled = false;

  const app::ScreenView view = Look();
  ASSERT_EQ(view.units.size(), 1u);
  EXPECT_FALSE(view.units[0].inView);
  // The point is not clamped to the screen, so a caller has to check inView before using it as a
  // place to tap.
  EXPECT_GT(view.units[0].point.x, kScreen.x);  // the arrow points right
  EXPECT_NEAR(view.units[0].point.y, 540.0f, 0.5f);
}

TEST_F(ScreenViewTest, NothingHiddenIsSeen) {
  // An enemy without a marker, one whose marker is not drawn, and a dead one whose marker went:
  // a player sees no target in any of them, wherever they stand.
  world.CreateObject("Unmarked").SetTag("Enemy");
  // This unit and the two below stand within 3 m of the middle, so being out of view cannot be why
  // they are missing.
  Unit("Undrawn", {1.0f, 0.0f, 1.0f}, /*shown=*/false);
  engine::GameObject& dead = Unit("Dead", {2.0f, 0.0f, 2.0f});
  // Only the marker component is destroyed; the unit and its tag stay in the world, so the tag
  // must not be enough to list it.
  world.Destroy(*dead.transform().Children()[0]->Owner().GetComponent<MarkerElement>());
  // A drawn marker on a switched-off unit is not on the screen either.
  Unit("Away", {3.0f, 0.0f, 3.0f}).SetActive(false);
  EXPECT_TRUE(Look().units.empty());
}

// Each rocket fails at most one condition: "Beyond" is 80 m out, 2160 px from the middle,
// "Undrawn" has a collider but no renderer, and the player's own missile has everything but the
// enemy tag.
TEST_F(ScreenViewTest, EnemyRocketsInViewThatAreDrawn) {
  auto rocket = [&](const std::string& name, Vec3 at, bool drawn) {
    engine::GameObject& object = world.CreateObject(name);
    object.SetTag("EnemyRocket");
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>();
    if (drawn) object.AddComponent<engine::MeshRenderer>();
  };
  rocket("Incoming", {4.0f, 10.0f, -2.0f}, true);
  rocket("Beyond", {80.0f, 10.0f, 0.0f}, true);
  rocket("Undrawn", {0.0f, 10.0f, 0.0f}, false);
  engine::GameObject& own = world.CreateObject("OwnMissile");
  own.SetTag("Rocket");
  own.AddComponent<engine::BoxCollider>();
  own.AddComponent<engine::MeshRenderer>();

  const app::ScreenView view = Look();
  ASSERT_EQ(view.rockets.size(), 1u);
  // 4 m east gives 1068 and 2 m south gives 486. The rocket flies 10 m up and still uses 27 px a
  // metre, so height does not change the scale.
  EXPECT_NEAR(view.rockets[0].x, 960.0f + 4.0f * 27.0f, 0.5f);
  EXPECT_NEAR(view.rockets[0].y, 540.0f - 2.0f * 27.0f, 0.5f);
}

TEST_F(ScreenViewTest, ControlsAreKnownByWhatTheyCall) {
  engine::GameObject& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  engine::Button& shoot = ButtonCalling(hud, "Shoot", "OnAirstrikeShootButtonDown");
  // A control that cannot be used just now is still reported, with its state, rather than left
  // out.
  shoot.interactable = false;
  // The arguments 1, 2 and 3 put the buttons at heights 250, 400 and 550, so a centre tells which
  // one was picked.
  for (int weapon = 1; weapon <= 3; ++weapon)
    ButtonCalling(hud, "Weapon" + std::to_string(weapon), "AirStrikeGunChangedBtn", weapon);
  engine::GameObject& bar = hud.CreateChild("HomingBar");
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.SetMaxValue(2.0f);
  slider.SetValue(1.5f);
  // weaponType ties the bar to a weapon, and the slider's value of 1.5 then has to come back as
  // that weapon's ammunition.
  bar.AddComponent<game::HeatUpSlider>().weaponType = game::Weapons::HomingMissile;
  engine::GameObject& cutscene = world.CreateObject("Cutscene");
  cutscene.AddComponent<engine::Canvas>();
  ButtonCalling(cutscene, "Skip", "SkipCutScene");
  cutscene.SetActive(false);

  app::ScreenView view = Look();
  ASSERT_TRUE(view.shoot);
  EXPECT_EQ(view.shoot->path, "Hud/Shoot");
  EXPECT_FALSE(view.shoot->interactable);
  EXPECT_NEAR(view.shoot->centre.x, 1920.0f - 100.0f, 0.5f);
  EXPECT_NEAR(view.shoot->centre.y, 100.0f, 0.5f);
  ASSERT_TRUE(view.Weapon(game::Weapons::OneTapMissile));
  // OneTapMissile has to be matched to the button whose listener passes 2.
  EXPECT_EQ(view.Weapon(game::Weapons::OneTapMissile)->button.path, "Hud/Weapon2");
  EXPECT_NEAR(view.Weapon(game::Weapons::OneTapMissile)->button.centre.y, 400.0f, 0.5f);
  EXPECT_FLOAT_EQ(view.Weapon(game::Weapons::HomingMissile)->ammunition, 1.5f);
  EXPECT_FALSE(view.skip);  // its cutscene is not on

  cutscene.SetActive(true);
  view = Look();
  ASSERT_TRUE(view.skip);
  EXPECT_EQ(view.skip->path, "Cutscene/Skip");
}

// The sentry moves and a newcomer appears before the same look, which separates the two jobs of a
// watch: known units are read each frame, new ones are searched for only at a glance.
TEST_F(ScreenViewTest, AWatchReadsWhatItFoundEachFrameAndTakesInNewUnitsAtItsNextGlance) {
  app::ScreenWatch watch;
  engine::GameObject& sentry = Unit("Sentry", {0.0f, 0.0f, 0.0f});
  ASSERT_EQ(watch.Look(world, kScreen).units.size(), 1u);  // the first look is a glance
  sentry.transform().SetPosition({2.0f, 0.0f, 0.0f});
  Unit("Newcomer", {-5.0f, 0.0f, 0.0f});
  app::ScreenView view = watch.Look(world, kScreen);
  ASSERT_EQ(view.units.size(), 1u);                                 // not taken in yet
  EXPECT_NEAR(view.units[0].point.x, 960.0f + 2.0f * 27.0f, 0.5f);  // but the sentry is followed
  // Two looks are done already, so this loop brings the total to kGlanceFrames and the look after
  // it is the next glance. With a value of 10 it would run 8 times and the eleventh look would
  // find the newcomer.
  for (int frame = 2; frame < app::ScreenWatch::kGlanceFrames; ++frame) watch.Look(world, kScreen);
  EXPECT_EQ(watch.Look(world, kScreen).units.size(), 2u);

  // A unit whose marker goes (its death) drops out at once.
  world.Destroy(*sentry.transform().Children()[0]->Owner().GetComponent<MarkerElement>());
  EXPECT_EQ(watch.Look(world, kScreen).units.size(), 1u);
}

TEST_F(ScreenViewTest, AButtonUnderAnotherWidgetCannotBeReached) {
  engine::EventSystem events(world);
  engine::GameObject& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  ButtonCalling(hud, "Shoot", "OnAirstrikeShootButtonDown");
  engine::GameObject& pause = world.CreateObject("PauseScreen");
  // The higher sorting order puts this canvas over the display, whose order is left as it was.
  pause.AddComponent<engine::Canvas>().sortingOrder = 10;
  pause.AddComponent<engine::Image>();  // spans the screen over the display
  const app::ScreenView covered = Look();
  EXPECT_TRUE(covered.shoot->interactable);  // drawn as usable
  // Being covered is kept apart from interactable, so a caller that wants to press a button has to
  // ask both.
  EXPECT_FALSE(app::Reachable(*covered.shoot));
  pause.SetActive(false);
  EXPECT_TRUE(app::Reachable(*Look().shoot));
}

TEST_F(ScreenViewTest, WithoutAMainCameraNothingShows) {
  Unit("Sentry", {0.0f, 0.0f, 0.0f});
  // The camera object is still there; losing its tag is enough for the view to have no main
  // camera. The sentry would otherwise show at the middle of the screen.
  world.Find("Camera")->SetTag("Untagged");
  const app::ScreenView view = Look();
  EXPECT_TRUE(view.units.empty());
  EXPECT_EQ(view.crosshair, kScreen * 0.5f);
}

}  // namespace
