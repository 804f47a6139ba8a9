// Kill counting and the level's win (GameplayController), the opening fade, and the win screen
// (GameWinController): reward, congratulation, results panel and its "next" button.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/image.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/gameplay_controller.h"
#include "game/core/level_manager.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweener.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using game::GameController;
using game::GameplayController;
using game::GameStatus;
using game::GameWinController;
using platform::tween::AnimationType;
using platform::tween::TweenAnimation;
using testing_support::EventCounter;

// The banner tween's length is part of the panel's delay: 0.75 s of scaling and then 2 s of
// waiting put the results panel at 2.75 s.
constexpr float kBannerSeconds = 0.75f;
constexpr float kFadeSeconds = 1.0f;

// A gameplay scene whose table lists two drone levels (five enemy templates, then none), with
// the play flow, a win screen whose banner scales in, and a fading start screen.
class MissionResultsTest : public testing_support::GameFixture {
protected:
  // The five templates are made once here and shared through enemies, while BuildGameplay is the
  // builder registered for the Gameplay scene. DroneController is the level scene named in the
  // table, so it is registered too, though an empty builder is enough.
  MissionResultsTest() {
    world.SetBuildOrder({"Splash", "Mainmenu", "Gameplay", "TankController", "ArtilleryController", "DroneController",
                         "TruckController"});
    for (int i = 0; i < 5; ++i) enemies.emplace_back(&world.CreateTemplate("Enemy" + std::to_string(i)));
    scenes.Add("Gameplay", [this](engine::Scene&, engine::World& w) { BuildGameplay(w); });
    scenes.Add("DroneController", [](engine::Scene&, engine::World&) {});
  }

  void BuildGameplay(engine::World& w) {
    w.CreateObject("Data").AddComponent<game::DataController>();
    w.CreateObject("App").AddComponent<game::ApplicationController>();
    game::Levels wonByKills;
    wonByKills.levelScene = game::Scenes::DroneController;
    // The length of this list is the number of kills that wins: five templates, so the fifth kill.
    // The other level leaves its list empty.
    wonByKills.enemiesPrefabs = enemies;
    game::Levels withoutEnemies;
    withoutEnemies.levelScene = game::Scenes::DroneController;
    auto& table = w.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    // The table is indexed by the numeric value of the mode, so it must be sized before the drone
    // row is filled.
    table.modesLevels.resize(5);
    table.modesLevels[static_cast<size_t>(game::Modes::Drone)].levels = {wonByKills, withoutEnemies};

    auto& win = w.CreateObject("GameWin").AddComponent<GameWinController>();
    win.levelRewardTxt = &w.CreateObject("WinReward").AddComponent<engine::Text>();
    win.totalGoldTxt = &w.CreateObject("WinTotal").AddComponent<engine::Text>();
    win.containerGO = &w.CreateObject("ResultsPanel").AddComponent<engine::Canvas>();
    win.containerGO->enabled(false);
    win.nextButton = &w.CreateObject("NextButton");
    GameObject& banner = w.CreateObject("Banner");
    // The banner starts switched off and its tween does not play by itself, so a test that sees
    // either one on knows that display() did it.
    banner.SetActive(false);
    auto& scaleIn = banner.AddComponent<TweenAnimation>();
    scaleIn.animationType = AnimationType::Scale;
    scaleIn.duration = kBannerSeconds;
    scaleIn.autoPlay = false;
    win.congratsTextParent = &scaleIn;
    win.congratsText = &w.CreateObject("BannerText").AddComponent<engine::Text>();
    win.resultsCongratsText = &w.CreateObject("PanelCongratulation").AddComponent<engine::Text>();
    win.randomCongratsStrings = {"Well done", "Mission accomplished", "Area cleared"};

    w.CreateObject("Game").AddComponent<GameController>();

    GameObject& fadeScreen = w.CreateObject("FadeScreen");
    fadeScreen.SetActive(false);
    // The image starts opaque black and the tween takes all four components to zero. The tests
    // read w, the alpha, and the linear ease lets them work out its value from the elapsed time.
    fadeScreen.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
    auto& fade = fadeScreen.AddComponent<TweenAnimation>();
    fade.animationType = AnimationType::Fade;
    fade.endValue = engine::Vec4(0.0f);
    fade.duration = kFadeSeconds;
    fade.ease = platform::tween::Ease::Linear;
    fade.autoPlay = false;
    w.CreateObject("Gameplay").AddComponent<GameplayController>().fadeImg = &fade;
  }

  // The instance is looked up at each call, so tests that call Play more than once do not hold on
  // to a controller from an earlier start.
  GameplayController& gameplay() { return *GameplayController::instance(); }
  GameWinController& win() { return *GameWinController::instance(); }
  bool PanelShown() { return win().containerGO->enabled(); }
  // The named object must exist and carry a Text, since neither lookup is checked.
  std::string TextOf(const char* object) { return world.Find(object)->GetComponent<engine::Text>()->text; }

  platform::tween::Tweener tweens{world};
  std::vector<engine::Ref<GameObject>> enemies;
};

TEST_F(MissionResultsTest, TheFifthOfFiveKillsWinsTwoSecondsLaterAndASixthDoesNothing) {
  Play(game::Modes::Drone, 0);
  EventCounter<> ended(GameController::gameEnded);
  for (int kill = 1; kill <= 4; ++kill) gameplay().EnemyKilled();
  EXPECT_FALSE(gameplay().IsInvoking("LevelCompleted"));
  gameplay().EnemyKilled();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "total enemies killed 5"));
  EXPECT_TRUE(gameplay().IsInvoking("LevelCompleted"));
  // The win is due 2 s after the fifth kill. At 1.9 s the game must still count as running, and at
  // 2.1 s it must have ended.
  StepSeconds(1.9);
  EXPECT_EQ(ended.count, 0);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  StepSeconds(0.2);
  EXPECT_EQ(ended.count, 1);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
  // The event counts levels from one, so level index 0 appears as Level_1.
  EXPECT_EQ(analytics.events.back(), "Mode_4_Level_1_Completed");

  gameplay().EnemyKilled();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "total enemies killed 6"));
  EXPECT_FALSE(gameplay().IsInvoking("LevelCompleted"));
  // Three seconds outlast the two-second delay, so a win scheduled by the sixth kill would raise
  // the count to 2.
  StepSeconds(3.0);
  EXPECT_EQ(ended.count, 1);
}

TEST_F(MissionResultsTest, KillsBeyondTheCountBeforeTheWinScheduleNoSecondWin) {
  Play(game::Modes::Drone, 0);
  EventCounter<> ended(GameController::gameEnded);
  // No time passes between these kills, so the sixth and seventh come while the game is still
  // INGAME. The status alone therefore cannot hold back a second win; the kill count or the
  // pending call has to.
  for (int kill = 1; kill <= 7; ++kill) gameplay().EnemyKilled();
  StepSeconds(3.0);
  EXPECT_EQ(ended.count, 1);
}

TEST_F(MissionResultsTest, ALevelWithoutEnemyTemplatesIsNotWonByKills) {
  Play(game::Modes::Drone, 1);
  // With no templates the goal is zero. A check for "at least the goal" would win on the first
  // kill, so three kills must add to the counter and schedule nothing.
  for (int kill = 1; kill <= 3; ++kill) gameplay().EnemyKilled();
  EXPECT_FALSE(gameplay().IsInvoking("LevelCompleted"));
  EXPECT_EQ(GameplayController::enemiesKilled, 3);
}

TEST_F(MissionResultsTest, EachStartCountsFromZero) {
  Play(game::Modes::Drone, 0);
  for (int kill = 1; kill <= 3; ++kill) gameplay().EnemyKilled();
  Play(game::Modes::Drone, 0);
  // The counter is a static member and would keep the 3 from the first start unless starting a
  // level resets it.
  EXPECT_EQ(GameplayController::enemiesKilled, 0);
  gameplay().EnemyKilled();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "total enemies killed 1"));
}

TEST_F(MissionResultsTest, WithoutAGameControllerKillsAreCountedButWinNothing) {
  Play(game::Modes::Drone, 0);
  world.Destroy(*world.Find("Game"));
  // The step lets the destruction take effect before the kills are reported.
  Step();
  for (int kill = 1; kill <= 5; ++kill) gameplay().EnemyKilled();
  EXPECT_EQ(GameplayController::enemiesKilled, 5);
  EXPECT_FALSE(gameplay().IsInvoking("LevelCompleted"));
}

TEST_F(MissionResultsTest, TheStartScreenShowsThenFadesAfterOneAndAHalfSecondsAndGoes) {
  Play(game::Modes::Drone, 0);  // two frames
  // The screen is switched off at the end, not destroyed, so both references stay usable to the
  // last check.
  GameObject& screen = *world.Find("FadeScreen");
  const engine::Image& image = *screen.GetComponent<engine::Image>();
  EXPECT_TRUE(screen.activeSelf());
  StepSeconds(1.4);
  EXPECT_EQ(image.color.w, 1.0f);
  StepSeconds(0.6);  // 2.04 s: half way through the fade
  // The fade begins at 1.5 s, so about 0.54 s of its 1 s have passed and the alpha is near 0.46,
  // inside the 0.05 tolerance.
  EXPECT_NEAR(image.color.w, 0.5f, 0.05f);
  EXPECT_TRUE(screen.activeSelf());
  // This reaches about 2.64 s, past the fade's end at 2.5 s.
  StepSeconds(0.6);
  EXPECT_FALSE(screen.activeSelf());
  EXPECT_EQ(image.color.w, 0.0f);
}

TEST_F(MissionResultsTest, AWinWith230CoinsShowsTheRewardAndStores330) {
  // The coins are stored before the scene is built, so its controllers find 230 whenever they read
  // them. The reward of 100 makes 330.
  prefs.SetInt("coins", 230);
  Play(game::Modes::Drone, 0);
  win().display();
  EXPECT_EQ(TextOf("WinReward"), "100");
  EXPECT_EQ(TextOf("WinTotal"), "330");
  EXPECT_EQ(prefs.GetInt("coins"), 330);
}

TEST_F(MissionResultsTest, EveryCongratulationCanBeChosen) {
  Play(game::Modes::Drone, 0);
  std::set<std::string> shown;
  // If the draw is even, the chance that one of the three texts is missed in 40 draws is about 3
  // in ten million. Comparing whole sets also rejects a text that is not in the list.
  for (int i = 0; i < 40; ++i) {
    win().display();
    shown.insert(TextOf("BannerText"));
    EXPECT_EQ(TextOf("PanelCongratulation"), TextOf("BannerText")) << "the results panel repeats the banner's";
  }
  EXPECT_EQ(shown, (std::set<std::string>{"Well done", "Mission accomplished", "Area cleared"}));
}

TEST_F(MissionResultsTest, TheResultsPanelFollowsTheBannerTweenAndTwoSeconds) {
  Play(game::Modes::Drone, 0);
  GameObject& banner = win().congratsTextParent->gameObject();  // inactive until the win
  win().display();
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_TRUE(banner.GetComponent<TweenAnimation>()->IsPlaying());
  StepSeconds(2.7);  // the tween's 0.75 s and 2 s are 2.75 s
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_FALSE(PanelShown());
  StepSeconds(0.1);
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_TRUE(PanelShown());
}

TEST_F(MissionResultsTest, ABannerWithAScreenOfItsOwnShowsThatScreenWhileTheTweenPopsItsPartIn) {
  Play(game::Modes::Drone, 0);
  // With congratsBanner set, this object is switched on and off in place of the tween's own.
  GameObject& screen = world.CreateObject("BannerScreen");  // its backdrop stays unscaled
  screen.SetActive(false);
  GameObject& ribbon = win().congratsTextParent->gameObject();
  // The ribbon has to be on itself, because display() is expected to switch its parent. It then
  // becomes visible in the hierarchy together with the screen.
  ribbon.SetActive(true);
  ribbon.transform().SetParent(&screen.transform());
  win().congratsBanner = &screen;
  win().display();
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_TRUE(ribbon.activeInHierarchy());
  EXPECT_TRUE(win().congratsTextParent->IsPlaying());
  StepSeconds(2.8);
  EXPECT_FALSE(screen.activeSelf());
  EXPECT_TRUE(ribbon.activeSelf()) << "the screen is what hides";
  EXPECT_TRUE(PanelShown());
}

TEST_F(MissionResultsTest, TheLastLevelOfAModeOffersNoNextLevel) {
  struct Case {
    int level;
    bool next;
  };
  // The drone mode has two levels, so index 0 has a successor and index 1 is the last.
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.level);
    Play(game::Modes::Drone, c.level);
    win().display();
    EXPECT_EQ(win().nextButton->activeSelf(), c.next);
  }
}

}  // namespace
