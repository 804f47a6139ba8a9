/*
 * Runs the autoplayer against a small live world and checks what its finger does. Each frame the
 * script and the autoplayer begin their frame, then the world steps, and the pointer input reaches
 * the buttons, whose listeners call a probe by method name. The tests read the result from the
 * probe's list of calls and from the pointer or mouse state. The fixture builds the controls and
 * ammunition bars before the autoplayer; each test then adds enemies, rockets or covering screens.
 */
#include "app/autoplayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_input.h"
#include "app/script_player.h"
#include "engine/core/method_table.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/player/heat_up_slider.h"
#include "platform/hudmarkers/marker_element.h"
#include "tests/support/top_down_camera.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kScreen{1920.0f, 1080.0f};

// Stands for the drone controls the display's buttons call, and records the calls.
class HudProbe : public engine::Behaviour {
public:
  // Listeners find their handler by these names, so each name must match the string given to
  // Calling(). The table is built once and shared by all probes.
  const engine::MethodTable* GetMethods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<HudProbe>({
        {"OnAirstrikeShootButtonDown", &HudProbe::OnAirstrikeShootButtonDown},
        {"OnAirstrikeShootButtonUp", &HudProbe::OnAirstrikeShootButtonUp},
        {"AirStrikeGunChangedBtn", &HudProbe::AirStrikeGunChangedBtn},
        {"SkipCutScene", &HudProbe::SkipCutScene},
        {"GamePaused", &HudProbe::GamePaused},
    });
    return &table;
  }
  void OnAirstrikeShootButtonDown() { calls.push_back("shoot down"); }
  void OnAirstrikeShootButtonUp() { calls.push_back("shoot up"); }
  void AirStrikeGunChangedBtn(int weapon) { calls.push_back("weapon " + std::to_string(weapon)); }
  void SkipCutScene() { calls.push_back("skip"); }
  void GamePaused() { calls.push_back("pause"); }

  std::vector<std::string> calls;
};

// The drone display over a camera looking straight down from 50 m, 27 px a metre, the origin in
// the screen's middle (under the crosshair); the machine gun is selected and every bar full.
class AutoplayerTest : public testing_support::WorldFixture {
protected:
  // The probe has to exist before the first Calling(), which reads its object. By the time this
  // body runs, the input, event and script members are already constructed, so the autoplayer
  // created at the end can be given the script.
  AutoplayerTest() {
    testing_support::AddTopDownCamera(world);

    engine::GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    probe = &hud.AddComponent<HudProbe>();
    engine::Button& shoot = Control(hud, "Shoot", {1700.0f, 200.0f});
    shoot.onPointerDown.push_back(Calling("OnAirstrikeShootButtonDown"));
    shoot.onPointerUp.push_back(Calling("OnAirstrikeShootButtonUp"));
    const float bars[3] = {100.0f, 3.0f, 2.0f};
    // Weapons are numbered from 1 here: the number goes into the button's argument and, by cast,
    // into the bar's weaponType, while `bars` is indexed one lower. A tap on the third button is
    // thus recorded as "weapon 3".
    for (int weapon = 1; weapon <= 3; ++weapon) {
      const std::string name = "Weapon" + std::to_string(weapon);
      Control(hud, name, {1400.0f, 100.0f * static_cast<float>(weapon)})
          .onClick.push_back(Calling("AirStrikeGunChangedBtn", weapon));
      engine::GameObject& bar = hud.CreateChild(name + "Bar");
      auto& place = bar.AddComponent<engine::RectTransform>();  // beside its button
      place.anchorMin = place.anchorMax = {0.0f, 0.0f};
      place.sizeDelta = {20.0f, 80.0f};
      place.anchoredPosition = {1300.0f, 100.0f * static_cast<float>(weapon)};
      auto& slider = bar.AddComponent<engine::Slider>();
      // The maximum goes in before the value, so the value set next equals it and the bar is full.
      slider.SetMaxValue(bars[weapon - 1]);
      slider.SetValue(bars[weapon - 1]);
      bar.AddComponent<game::HeatUpSlider>().weaponType = static_cast<game::Weapons>(weapon);
    }
    autoplayer = std::make_unique<app::Autoplayer>(7, world, script, kScreen);
  }

  engine::UiListener Calling(const std::string& method, int argument = 0) {
    engine::UiListener listener;
    listener.target = &probe->gameObject();
    listener.component = "HudProbe";
    listener.method = method;
    // The Int mode is used for handlers without a parameter too; they are registered with the
    // default 0.
    listener.argument = engine::ListenerArgument::Int;
    listener.intArgument = argument;
    return listener;
  }

  // A button of 80 x 80 px centred on `centre`.
  static engine::Button& Control(engine::GameObject& canvas, const std::string& name, Vec2 centre) {
    engine::GameObject& object = canvas.CreateChild(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Both anchors sit in the canvas's lower left corner, so `centre` is in screen pixels from
    // there, the same coordinates as the mouse position the tests compare with.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.sizeDelta = {80.0f, 80.0f};
    rect.anchoredPosition = centre;
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
  }

  // An enemy whose body shows at `at` seen from above.
  engine::GameObject& Enemy(Vec3 at) {
    engine::GameObject& unit = world.CreateObject("Enemy");
    // The root goes 1.1 m below `at` and the marker 2.2 m above the root, so `at` lies halfway
    // between them. Tests that move the unit later must set the root, hence their y of -1.1.
    unit.transform().SetPosition(at - Vec3{0.0f, 1.1f, 0.0f});
    engine::GameObject& marker = unit.CreateChild("Marker");
    marker.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    marker.AddComponent<platform::hudmarkers::MarkerElement>().EnableParts(true);
    return unit;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Both must act before the step, so that a touch made in a frame is handled in that same
      // frame; several tests expect a recorded call after a single Frames().
      script.BeginFrame();
      autoplayer->BeginFrame();
      Step();
    }
  }

  HudProbe* probe = nullptr;
  engine::InputSystem input{world};
  engine::EventSystem events{world};
  app::GameInput gameInput{input.Feed(), events};
  app::ScriptPlayer script{{}, world, wallClock, gameInput, events};
  // Declared last, so it is destroyed first, while the script it was given still exists.
  std::unique_ptr<app::Autoplayer> autoplayer;
};

TEST_F(AutoplayerTest, DragsTheViewTowardsTheEnemyAndHoldsTheGunWhileOnIt) {
  engine::GameObject& enemy = Enemy({5.0f, 0.0f, 0.0f});  // 135 px right of the crosshair
  Frames();
  EXPECT_TRUE(input.Feed().PointerHeld());  // the finger lands in the drag area
  const Vec2 landed = input.Feed().PointerPosition();
  EXPECT_LT(landed.x, 0.57f * kScreen.x);
  Frames();
  EXPECT_LT(input.Feed().PointerPosition().x, landed.x);  // a drag to the left brings it in
  EXPECT_TRUE(probe->calls.empty());                      // not on target yet

  // 0.3 m at 27 px a metre is about 8 px, close enough to fire. The later move to -10 m puts the
  // enemy 270 px away, and the held button must then be released.
  enemy.transform().SetPosition({0.0f, -1.1f, 0.3f});  // 8 px from the crosshair
  Frames();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"shoot down"});
  enemy.transform().SetPosition({-10.0f, -1.1f, 0.0f});
  Frames();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"shoot down", "shoot up"}));
}

TEST_F(AutoplayerTest, WaitsWhileSomethingLiesOverTheControls) {
  // With the enemy exactly on the crosshair nothing but the cover can hold the fire, and the shot
  // comes in the first frame after the cover is hidden.
  Enemy({0.0f, 0.0f, 0.0f});  // under the crosshair
  engine::GameObject& pause = world.CreateObject("PauseScreen");
  pause.AddComponent<engine::Canvas>().sortingOrder = 10;
  pause.AddComponent<engine::Image>();
  Frames(5);
  EXPECT_TRUE(probe->calls.empty());
  pause.SetActive(false);
  Frames();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"shoot down"});
}

// A results panel over the view: its buttons sit where the finger lands to drag, and a landing
// would tap them.
TEST_F(AutoplayerTest, KeepsTheFingerOffAScreenOverTheView) {
  // Off the crosshair, so the expected action is a drag rather than a shot, and the pointer itself
  // is checked instead of the probe.
  Enemy({5.0f, 0.0f, 0.0f});
  engine::GameObject& results = world.CreateObject("Results");
  results.AddComponent<engine::Canvas>().sortingOrder = 30;
  results.AddComponent<engine::Image>();
  Frames(5);
  EXPECT_FALSE(input.Feed().PointerHeld());
  results.SetActive(false);
  Frames();
  EXPECT_TRUE(input.Feed().PointerHeld());
}

TEST_F(AutoplayerTest, TapsTheHomingMissileForAGroup) {
  // The other two enemies show about 60 px from this one, which makes a group of three and calls
  // for the homing missile. The exact list also rules out a shot with the gun in that frame.
  Enemy({0.0f, 0.0f, 0.0f});
  Enemy({2.0f, 0.0f, 1.0f});
  Enemy({-1.0f, 0.0f, -2.0f});
  Frames();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"weapon 3"});
  EXPECT_FALSE(input.Feed().PointerHeld());  // a tap: down and up
}

TEST_F(AutoplayerTest, NeverShootsAtWhatHasNoMarker) {
  // Neither the tag nor the mesh makes it a target. The Enemy() helper is the reverse case: a
  // marker with no tag and no mesh.
  engine::GameObject& hidden = world.CreateObject("Hidden");
  hidden.SetTag("Enemy");
  hidden.AddComponent<engine::MeshRenderer>();  // drawn under the crosshair, but nothing marks it
  Frames(30);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_FALSE(input.Feed().PointerHeld());
}

engine::GameObject& Rocket(engine::World& world) {
  engine::GameObject& rocket = world.CreateObject("Rocket");
  rocket.SetTag("EnemyRocket");
  // Shows at (1068, 486): 4 x 27 px right of the middle and 2 x 27 px below it. The tests expect
  // that point without any shift for the height of 10 m.
  rocket.transform().SetPosition({4.0f, 10.0f, -2.0f});
  rocket.AddComponent<engine::BoxCollider>();
  rocket.AddComponent<engine::MeshRenderer>();
  return rocket;
}

TEST_F(AutoplayerTest, TapsAnIncomingRocket) {
  Rocket(world);
  Frames();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_NEAR(engine::Input::mousePosition().x, 960.0f + 4.0f * 27.0f, 0.5f);
  EXPECT_NEAR(engine::Input::mousePosition().y, 540.0f - 2.0f * 27.0f, 0.5f);
}

// A tap on a rocket shown behind a button would press the button (the pause button, say).
TEST_F(AutoplayerTest, LeavesARocketBehindAButtonAlone) {
  Rocket(world);
  engine::GameObject& corner = world.CreateObject("Corner");
  corner.AddComponent<engine::Canvas>();
  // The button is centred on the rocket's point and reaches 40 px to each side, so any tap there
  // would be recorded as "pause".
  Control(corner, "Pause", {960.0f + 4.0f * 27.0f, 540.0f - 2.0f * 27.0f}).onClick.push_back(Calling("GamePaused"));
  Frames(3);
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AutoplayerTest, ARocketTapWhileDraggingIsANewTouchToTheGame) {
  Enemy({5.0f, 0.0f, 0.0f});  // off the crosshair: the finger drags
  Frames(3);
  // The finger must already be down, or the press found below would prove nothing about lifting it
  // first: GetMouseButtonDown reports only the frame in which a press begins.
  ASSERT_TRUE(engine::Input::GetMouseButton(0));
  Rocket(world);
  // Seen at the next glance; the dragging finger lifts, then taps.
  bool tapped = false;
  // Leaves room for a full glance interval plus a frame to lift and one to tap. The loop stops in
  // the frame of the tap, so the position checked afterwards is that of the tap.
  for (int frame = 0; frame < app::ScreenWatch::kGlanceFrames + 2 && !tapped; ++frame) {
    Frames();
    tapped = engine::Input::GetMouseButtonDown(0);
  }
  ASSERT_TRUE(tapped);
  EXPECT_NEAR(engine::Input::mousePosition().x, 960.0f + 4.0f * 27.0f, 0.5f);
}

TEST_F(AutoplayerTest, SkipsACutsceneAfterLookingAtItsButton) {
  engine::GameObject& cutscene = world.CreateObject("Cutscene");
  cutscene.AddComponent<engine::Canvas>();
  Control(cutscene, "Skip", {960.0f, 200.0f}).onClick.push_back(Calling("SkipCutScene"));
  // One frame short of the shortest reading time, so no press may have come yet. The second run
  // covers the span up to the longest time, and its two extra frames make up for the one held back
  // here and for fractions cut off by the casts. A single "skip" also shows that the button is not
  // pressed twice.
  Frames(static_cast<int>(app::Autoplayer::kSkipReadingMin / kFrameTime) - 1);
  EXPECT_TRUE(probe->calls.empty());
  Frames(static_cast<int>((app::Autoplayer::kSkipReadingMax - app::Autoplayer::kSkipReadingMin) / kFrameTime) + 2);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"skip"});
}

}  // namespace
