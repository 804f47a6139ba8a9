// The drone level's interface from the game's own content, laid out on a 1280 x 720 window as the
// window draws and hits it: the health bar, the results panel after a win and the fail screen,
// each over the drone HUD they dim and keep the pointer from. No context is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_layout.h"
#include "game/core/game_controller.h"
#include "game/core/game_win_controller.h"
#include "tests/render_support/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr engine::Vec2 kWindow{1280.0f, 720.0f};

class LevelScreensTest : public ::testing::Test {
protected:
  LevelScreensTest() { level.Run(0.2); }

  GameObject& At(const char* path) {
    GameObject* object = level.world().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  // Each drawn widget's screen rectangle, and the order they are drawn in.
  void LayOut() {
    rects.clear();
    order.clear();
    engine::LayOutWidgets(level.world(), kWindow, [this](const engine::LaidOutWidget& w) {
      rects[&w.object] = w.screenRect;
      order.push_back(&w.object);
    });
  }
  Rect RectOf(const char* path) {
    auto found = rects.find(&At(path));
    EXPECT_NE(found, rects.end()) << path << " is not drawn";
    return found == rects.end() ? Rect{} : found->second;
  }
  size_t DrawnAt(const char* path) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), &At(path)) - order.begin());
  }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
  }
  static bool Apart(const Rect& a, const Rect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
  }
  // Each of `parts` lies within `panel`, clear of the others.
  void ExpectLaidOutApartWithin(const Rect& panel, std::initializer_list<const char*> parts) {
    for (const char* a : parts) {
      EXPECT_TRUE(Inside(RectOf(a), panel)) << a;
      for (const char* b : parts) {
        if (a != b) {
          EXPECT_TRUE(Apart(RectOf(a), RectOf(b))) << a << " overlaps " << b;
        }
      }
    }
  }
  // A press where the drone's shoot button shows reaches no control of the HUD.
  void ExpectTheHudOutOfReach() {
    const Rect shoot = RectOf("PlayerDrone/DroneHud/Weapons/ShootButton");
    engine::EventSystem& events = *engine::EventSystem::Current();
    events.SetScreenSize(kWindow);
    events.PointerDown(shoot.Center());
    EXPECT_EQ(events.pressed(), nullptr) << "the shoot button took a press through the end screen";
    events.PointerUp(shoot.Center());
  }

  testing_support::LevelRun level{game::Modes::Drone, 0};
  std::map<const GameObject*, Rect> rects;
  std::vector<const GameObject*> order;
};

TEST_F(LevelScreensTest, TheHealthBarIsAFramedBarLeftOfTheCompassWithItsNumber) {
  LayOut();
  const Rect bar = RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/HealthBar");
  EXPECT_NEAR(bar.Size().x, 240.0f, 0.5f);
  EXPECT_NEAR(bar.Size().y, 18.7f, 0.5f);
  // A full bar's fill is the bar itself, its frame just round it, all within the panel.
  const Rect fill = RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/HealthBar/Fill");
  EXPECT_EQ(fill.min, bar.min);
  EXPECT_EQ(fill.max, bar.max);
  const Rect panel = RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel");
  EXPECT_TRUE(Inside(RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/HealthBar/Frame"), panel));
  EXPECT_TRUE(Inside(RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/Label"), panel));
  EXPECT_LT(panel.max.x, RectOf("PlayerDrone/DroneHud/Compass").min.x) << "over the compass";
  EXPECT_EQ(At("PlayerDrone/EnemyFire/Hud/HealthPanel/Value").GetComponent<engine::Text>()->text, "100");

  // A hit of 35 takes the fill to 65 % of the bar and the number with it.
  At("PlayerDrone/Drone").SendMessage("Damage", 35.0f);
  LayOut();
  EXPECT_NEAR(RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/HealthBar/Fill").Size().x, 0.65f * bar.Size().x, 0.5f);
  EXPECT_EQ(RectOf("PlayerDrone/EnemyFire/Hud/HealthPanel/HealthBar/Fill").Size().y, bar.Size().y);
  EXPECT_EQ(At("PlayerDrone/EnemyFire/Hud/HealthPanel/Value").GetComponent<engine::Text>()->text, "65");
}

TEST_F(LevelScreensTest, AfterAWinTheBannerThenTheResultsPanelShowOverTheDimmedHud) {
  game::GameController::instance()->displayGameWin();
  level.Run(0.02);
  // The congratulation pops in from small; the backdrop covers the window from the first frame.
  LayOut();
  const Rect popping = RectOf("GameWinScreen/CongratsBanner/Ribbon/CongratsText");
  EXPECT_TRUE(Inside(RectOf("GameWinScreen/CongratsBanner/Ribbon/CongratsText"), {{0.0f, 0.0f}, kWindow}));
  EXPECT_TRUE(Inside({{0.0f, 0.0f}, kWindow}, RectOf("GameWinScreen/CongratsBanner/Backdrop")));
  EXPECT_GT(DrawnAt("GameWinScreen/CongratsBanner/Backdrop"), DrawnAt("PlayerDrone/DroneHud/Weapons/ShootButton"));
  ExpectTheHudOutOfReach();
  level.Run(0.6);
  LayOut();
  const Rect popped = RectOf("GameWinScreen/CongratsBanner/Ribbon/CongratsText");
  EXPECT_LT(popping.Size().x, 0.75f * popped.Size().x);
  EXPECT_NEAR(popping.Center().x, popped.Center().x, 0.5f) << "it grows from the middle of the screen";

  level.Run(2.0);  // the rest of the banner's 2 s
  LayOut();
  EXPECT_FALSE(game::GameWinController::instance()->congratsBanner->activeSelf());
  const Rect panel = RectOf("GameWinScreen/ResultsPanel/Panel");
  EXPECT_TRUE(Inside(panel, {{0.0f, 0.0f}, kWindow}));
  ExpectLaidOutApartWithin(panel, {"GameWinScreen/ResultsPanel/Title", "GameWinScreen/ResultsPanel/Congratulation",
                                   "GameWinScreen/ResultsPanel/LevelReward", "GameWinScreen/ResultsPanel/TotalGold",
                                   "GameWinScreen/ResultsPanel/NextButton", "GameWinScreen/ResultsPanel/HomeButton"});
  EXPECT_EQ(At("GameWinScreen/ResultsPanel/LevelReward").GetComponent<engine::Text>()->text, "100");
  EXPECT_NE(At("GameWinScreen/ResultsPanel/Congratulation").GetComponent<engine::Text>()->text, "");
  // The backdrop covers the window and is drawn after every widget of the HUD.
  EXPECT_TRUE(Inside({{0.0f, 0.0f}, kWindow}, RectOf("GameWinScreen/ResultsPanel/Backdrop")));
  EXPECT_GT(DrawnAt("GameWinScreen/ResultsPanel/Backdrop"), DrawnAt("PlayerDrone/DroneHud/Weapons/ShootButton"));
  EXPECT_GT(DrawnAt("GameWinScreen/ResultsPanel/Backdrop"), DrawnAt("PlayerDrone/EnemyFire/Hud/HealthPanel/Value"));
  ExpectTheHudOutOfReach();

  // The home button takes a click where it shows.
  engine::EventSystem& events = *engine::EventSystem::Current();
  const engine::Vec2 home = RectOf("GameWinScreen/ResultsPanel/HomeButton").Center();
  events.PointerDown(home);
  EXPECT_EQ(events.pressed(), At("GameWinScreen/ResultsPanel/HomeButton").GetComponent<engine::Button>());
  events.PointerUp(home);
  level.Run(0.1);
  EXPECT_TRUE(At("LoadingScreen").GetComponent<engine::Canvas>()->enabled()) << "home leads through the loading screen";
}

TEST_F(LevelScreensTest, AFailShowsRestartAndHomeOverTheDimmedHud) {
  game::GameController::instance()->displayGameOver();
  level.Run(0.1);
  LayOut();
  const Rect panel = RectOf("GameOverScreen/Panel");
  ExpectLaidOutApartWithin(panel, {"GameOverScreen/Title", "GameOverScreen/LevelReward", "GameOverScreen/TotalGold",
                                   "GameOverScreen/RestartButton", "GameOverScreen/HomeButton"});
  EXPECT_EQ(At("GameOverScreen/RestartButton/Label").GetComponent<engine::Text>()->text, "RESTART");
  ExpectTheHudOutOfReach();
}

}  // namespace
