/*
 * Plays a small gameplay scene, built in code, through the start, end, pause, resume and reload of
 * a level, and checks what the rest of the game sees of it. Calls go to the current
 * GameController, and the results are read from its static status and events, the saved prefs, the
 * analytics list and the canvases. Status and events outlive the scene, while the controllers are
 * created anew with each load of Gameplay. Some effects are delayed, so the tests let game time
 * pass before they look again. The last test checks the halted rule without a scene.
 */
#include "game/core/game_controller.h"

#include <gtest/gtest.h>

#include "game/ads/interstitial_counter_ad.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_over_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/gameplay_sound_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/loading_controller.h"
#include "game/core/pause_controller.h"
#include "game/core/scene_mngmt_controller.h"
#include "tests/game/game_fixture.h"

namespace {

using game::GameController;
using game::GameStatus;
using testing_support::EventCounter;

// A gameplay scene with the play flow's components, and an empty main menu.
class GameControllerTest : public testing_support::GameFixture {
protected:
  // When a test body begins, the level has already started and has sent its start event. Tests
  // that look at the analytics list must allow for that first entry.
  GameControllerTest() {
    world.SetBuildOrder({"Splash", "Mainmenu", "Gameplay"});
    scenes.Add("Mainmenu", [](engine::Scene&, engine::World& w) { w.CreateObject("Menu"); });
    // The builder runs again on each load of Gameplay, so Restart and Next get new objects and not
    // the old ones reset.
    scenes.Add("Gameplay", [this](engine::Scene&, engine::World& w) { BuildGameplay(w); });
    world.CreateObject("SceneManager").AddComponent<game::SceneMngmtController>();
    world.LoadSceneNow("Gameplay");
    Step();
  }

  // Creates the screens and controllers with their references filled in, as no content files are
  // read here. The result canvases, the pause canvas and the loading canvas start hidden, so that
  // a later Shown() proves that something opened them.
  void BuildGameplay(engine::World& w) {
    w.CreateObject("Data").AddComponent<game::DataController>();
    w.CreateObject("App").AddComponent<game::ApplicationController>();
    w.CreateObject("Sound").AddComponent<game::GameplaySoundController>();
    auto& counter = w.CreateObject("CounterAd").AddComponent<game::InterstitialCounterAd>();
    counter.canvas = &w.CreateObject("CounterCanvas").AddComponent<engine::Canvas>();

    auto& over = w.CreateObject("GameOver").AddComponent<game::GameOverController>();
    over.levelRewardTxt = &w.CreateObject("OverReward").AddComponent<engine::Text>();
    over.totalGoldTxt = &w.CreateObject("OverTotal").AddComponent<engine::Text>();
    over.containerGO = &Hidden(w, "OverCanvas");

    auto& win = w.CreateObject("GameWin").AddComponent<game::GameWinController>();
    win.levelRewardTxt = &w.CreateObject("WinReward").AddComponent<engine::Text>();
    win.totalGoldTxt = &w.CreateObject("WinTotal").AddComponent<engine::Text>();
    win.containerGO = &Hidden(w, "WinCanvas");
    // A single entry leaves a random pick no choice, which keeps the win screen the same in each
    // run.
    win.randomCongratsStrings = {"Well done"};

    auto& pause = w.CreateObject("Pause").AddComponent<game::PauseController>();
    pause.containerGO = &Hidden(w, "PauseCanvas");

    auto& hud = w.CreateObject("Hud").AddComponent<game::InGameController>();
    hud.PlayerHealthText = &w.CreateObject("Health").AddComponent<engine::Text>();
    hud.AirStrike_HealthBar = &w.CreateObject("HealthBar").AddComponent<engine::Image>();

    auto& loading = w.CreateObject("Loading").AddComponent<game::LoadingController>();
    loading.containerGO = &Hidden(w, "LoadingCanvas");
    // The waits in the tests depend on this value. The load comes 0.5 s after the bar is full, at
    // about 2.5 s, so 2.3 s is still too early and 2.6 s is enough.
    loading.TimeToLoad = 2.0f;

    w.CreateObject("Game").AddComponent<GameController>();
  }

  static engine::Canvas& Hidden(engine::World& w, const char* name) {
    auto& canvas = w.CreateObject(name).AddComponent<engine::Canvas>();
    canvas.enabled(false);
    return canvas;
  }

  // Looks the instance up at each call, because a reload of Gameplay replaces it and a kept
  // reference would belong to the old level. The pointer is not checked, so a GameController must
  // exist.
  GameController& controller() { return *GameController::instance(); }
  // A missing object counts as not shown, so a false result alone does not prove that the canvas
  // exists. An object that is found must carry a Canvas.
  bool Shown(const char* canvasObject) {
    engine::GameObject* o = world.Find(canvasObject);
    return o != nullptr && o->GetComponent<engine::Canvas>()->enabled();
  }
  std::string TextOf(const char* object) { return world.Find(object)->GetComponent<engine::Text>()->text; }
  bool InScene(const char* sceneName) { return world.GetSceneByName(sceneName) != nullptr; }
};

// Mode 0 and level 0 are selected at the start, and the event counts both from one. Comparing the
// whole list also proves that nothing else was sent.
TEST_F(GameControllerTest, LevelStartSetsInGameAndSendsTheStartEvent) {
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Mode_1_Level_1_Started"});
}

TEST_F(GameControllerTest, WinSetsGameOverPaysUnlocksAndReports) {
  EventCounter<> ended(GameController::gameEnded);
  EventCounter<> won(GameController::gameWon);
  EventCounter<> failed(GameController::gameFailed);
  std::vector<std::pair<int, int>> rewards;
  // Records the coins before and after each payment, so a second payment would show up as a second
  // pair.
  const engine::SubscriptionId rewardId = game::GameWinController::rewardPaid.Subscribe(
      [&](int before, int after) { rewards.emplace_back(before, after); });
  controller().displayGameWin();
  // The handler refers to the local vector, while the event is static and lives on. It has to be
  // removed before the test ends, or a later payment would write to a vector that is gone.
  game::GameWinController::rewardPaid.Unsubscribe(rewardId);
  EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{100, 200}}));
  // Compares the number, which pins the enum's value as well as the status.
  EXPECT_EQ(static_cast<int>(GameController::gameStatus()), 4);  // GAMEOVER, never GAMEWIN
  EXPECT_EQ(ended.count, 1);
  EXPECT_EQ(won.count, 1);
  EXPECT_EQ(failed.count, 0);
  // The key joins the mode's index and the index of the level that opens: winning level 0 of mode
  // 0 unlocks level 1.
  EXPECT_EQ(prefs.GetInt("M0levelUnlocked1"), 1);
  EXPECT_EQ(prefs.GetInt("coins"), 200);
  EXPECT_EQ(TextOf("WinReward"), "100");
  EXPECT_EQ(TextOf("WinTotal"), "200");
  EXPECT_FALSE(game::GameplaySoundController::instance()->playRandomSounds);
  EXPECT_FALSE(game::InterstitialCounterAd::instance()->enableInterstitialTimerAd);
  EXPECT_EQ(analytics.events.back(), "Mode_1_Level_1_Completed");
  EXPECT_FALSE(Shown("WinCanvas"));  // the results panel follows the banner
  // The panel is still hidden right after the win and is open once 2.1 s have passed.
  StepSeconds(2.1);
  EXPECT_TRUE(Shown("WinCanvas"));
}

TEST_F(GameControllerTest, FailShowsZeroRewardAndNoUnlock) {
  EventCounter<> won(GameController::gameWon);
  EventCounter<> failed(GameController::gameFailed);
  // Set after the level started, so the total of 230 shows that the screen reads the coins when
  // the level fails.
  prefs.SetInt("coins", 230);
  controller().displayGameOver();
  EXPECT_EQ(won.count, 0);
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
  EXPECT_TRUE(Shown("OverCanvas"));
  EXPECT_EQ(TextOf("OverReward"), "0");
  EXPECT_EQ(TextOf("OverTotal"), "230");
  // Tests for the key itself, since reading a number could not tell a missing key from a stored 0.
  EXPECT_FALSE(prefs.HasKey("M0levelUnlocked1"));
  EXPECT_EQ(prefs.GetInt("coins"), 230);
  EXPECT_EQ(analytics.events.back(), "Mode_1_Level_1_Failed");
}

TEST_F(GameControllerTest, AnalyticsNamesAreOneBased) {
  // The selection changes after the start event was sent, so the end event must read it anew: mode
  // 3 and level 9 become Mode_4_Level_10.
  game::DataController::lastSelectedGameMode(3);
  game::ApplicationController::SelectedLevel = 9;
  controller().displayGameWin();
  // Entry 0 is the start event from the fixture's constructor.
  EXPECT_EQ(analytics.events[1], "Mode_4_Level_10_Completed");
}

// A level ends once, whichever end comes first: the later call changes nothing but one info line.
TEST_F(GameControllerTest, ALevelEndsOnceInEitherOrder) {
  // The expected coins, unlock, event and canvas follow from the first call, while refused names
  // the second call, which must do nothing but log.
  struct Case {
    const char* name;
    void (GameController::*first)();
    void (GameController::*second)();
    const char* refused;
    int coins;
    bool unlocked;
    const char* event;
    bool winShown;
  };
  const Case cases[] = {
      {"win then fail", &GameController::displayGameWin, &GameController::displayGameOver, "displayGameOver", 200, true,
       "Mode_1_Level_1_Completed", true},
      {"fail then win", &GameController::displayGameOver, &GameController::displayGameWin, "displayGameWin", 100, false,
       "Mode_1_Level_1_Failed", false},
      {"win twice", &GameController::displayGameWin, &GameController::displayGameWin, "displayGameWin", 200, true,
       "Mode_1_Level_1_Completed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Selection, coins and unlock key survive a scene load. Without the reset, the key from the
    // first round's win would fail the second round, which expects none.
    game::ApplicationController::SelectedLevel = 0;
    prefs.SetInt("coins", 100);
    prefs.DeleteKey("M0levelUnlocked1");
    world.LoadSceneNow("Gameplay");  // a fresh level
    Step();
    // Cleared after the new level has started, so its start event and log lines do not count
    // below.
    analytics.events.clear();
    log.Clear();
    EventCounter<> ended(GameController::gameEnded);
    EventCounter<> won(GameController::gameWon);
    EventCounter<> failed(GameController::gameFailed);
    (controller().*c.first)();
    (controller().*c.second)();
    EXPECT_TRUE(controller().levelEnded());
    EXPECT_EQ(ended.count, 1);
    // Together with the count for gameEnded, this shows that one of the two outcomes was raised,
    // once.
    EXPECT_EQ(won.count + failed.count, 1);
    EXPECT_EQ(prefs.GetInt("coins"), c.coins);
    EXPECT_EQ(prefs.HasKey("M0levelUnlocked1"), c.unlocked);
    EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
    EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string(c.refused) + " after the level ended"));
    // Waits until a win panel would have opened, so that a refused win cannot slip through as a
    // late one.
    StepSeconds(2.1);
    EXPECT_EQ(Shown("WinCanvas"), c.winShown);
    EXPECT_EQ(Shown("OverCanvas"), !c.winShown);
  }
}

TEST_F(GameControllerTest, TheNextLevelCanEndAgain) {
  controller().displayGameWin();
  controller().Next();
  // By then the 2.5 s of loading are over and a new controller is in place.
  StepSeconds(3.0);  // the loading screen, then the next level's Gameplay scene
  // If the flag were still set, the call below would be refused and the test would fail for the
  // wrong reason.
  ASSERT_FALSE(controller().levelEnded());
  EventCounter<> failed(GameController::gameFailed);
  controller().displayGameOver();
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(analytics.events.back(), "Mode_1_Level_2_Failed");
}

TEST_F(GameControllerTest, PauseAndResumeFollowTheStatus) {
  EventCounter<> paused(GameController::gamePaused);
  EventCounter<> resumed(GameController::gameResumed);
  controller().GamePaused();
  EXPECT_EQ(GameController::gameStatus(), GameStatus::PAUSED);
  EXPECT_TRUE(Shown("PauseCanvas"));
  EXPECT_FALSE(game::GameplaySoundController::instance()->playRandomSounds);
  EXPECT_FALSE(game::InterstitialCounterAd::instance()->enableInterstitialTimerAd);
  controller().GameResumed();
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  EXPECT_FALSE(Shown("PauseCanvas"));
  EXPECT_TRUE(game::GameplaySoundController::instance()->playRandomSounds);
  EXPECT_TRUE(game::InterstitialCounterAd::instance()->enableInterstitialTimerAd);
  EXPECT_EQ(paused.count, 1);
  EXPECT_EQ(resumed.count, 1);
}

TEST_F(GameControllerTest, ResumeWhilePlayingRaisesNothingButRestartsAmbience) {
  EventCounter<> resumed(GameController::gameResumed);
  // Both are switched off by hand, so that seeing them on again can be credited to GameResumed,
  // even though no event is raised.
  game::GameplaySoundController::instance()->DisableRandomSounds();
  game::InterstitialCounterAd::instance()->DisableCounterAd();
  controller().GameResumed();
  EXPECT_EQ(resumed.count, 0);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  EXPECT_TRUE(game::GameplaySoundController::instance()->playRandomSounds);
  EXPECT_TRUE(game::InterstitialCounterAd::instance()->enableInterstitialTimerAd);
}

TEST_F(GameControllerTest, PausedThenHomeKeepsPausedUntilTheNextLevelStarts) {
  controller().GamePaused();
  controller().Home();
  StepSeconds(2.6);  // the bar fills for 2 s, the load follows 0.5 s later
  EXPECT_TRUE(InScene("Mainmenu"));
  EXPECT_FALSE(InScene("Gameplay"));
  EXPECT_EQ(GameController::gameStatus(), GameStatus::PAUSED);

  // Subscribed once the menu is reached, so the counters see just the next level. That level goes
  // from PAUSED to INGAME through gameStarted, without a gameResumed.
  EventCounter<> started(GameController::gameStarted);
  EventCounter<> resumed(GameController::gameResumed);
  world.LoadScene("Gameplay");
  Step(2);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  EXPECT_EQ(started.count, 1);
  EXPECT_EQ(resumed.count, 0);
}

TEST_F(GameControllerTest, NextStoresTheLevelAndReloadsGameplay) {
  game::DataController::lastSelectedGameMode(1);
  game::ApplicationController::SelectedLevel = 2;
  controller().Next();
  EXPECT_EQ(game::ApplicationController::SelectedLevel, 3);
  EXPECT_EQ(prefs.GetInt("M1lastSelectedLevel"), 3);
  EXPECT_TRUE(Shown("LoadingCanvas"));
  // The id tells whether the controller was replaced. At 2.3 s it is the same one, and at 2.7 s in
  // total the reload has taken place.
  engine::ObjectId before = GameController::instance()->Id();
  StepSeconds(2.3);
  EXPECT_EQ(GameController::instance()->Id(), before);  // still loading
  StepSeconds(0.4);
  EXPECT_NE(GameController::instance()->Id(), before);  // a new gameplay scene
  // The new level reads the stored selection: mode 1 and level 3, each plus one.
  EXPECT_EQ(analytics.events.back(), "Mode_2_Level_4_Started");
}

TEST_F(GameControllerTest, RestartRaisesRestartedAndReloads) {
  EventCounter<> restarted(GameController::gameRestarted);
  controller().GameRestart();
  EXPECT_EQ(restarted.count, 1);
  StepSeconds(2.6);
  EXPECT_TRUE(InScene("Gameplay"));
  EXPECT_EQ(analytics.events.size(), 2u);  // started twice
}

TEST_F(GameControllerTest, HealthValueShowsInTextAndBar) {
  // Health is out of 100, so 45 fills 0.45 of the bar.
  game::InGameController::instance()->DronePlayerHealthValue(45);
  EXPECT_EQ(TextOf("Health"), "45");
  EXPECT_FLOAT_EQ(world.Find("HealthBar")->GetComponent<engine::Image>()->fillAmount, 0.45f);
}

TEST_F(GameControllerTest, ScreensUnsubscribeWhenDisabled) {
  // The screen is disabled before the pause, so its canvas must stay hidden although the game does
  // pause.
  game::PauseController::instance()->enabled(false);
  controller().GamePaused();
  EXPECT_FALSE(Shown("PauseCanvas"));
}

TEST(GameStatusTest, HaltedTestRunsOnlyInGameAndMenu) {
  using game::IsHalted;
  EXPECT_FALSE(IsHalted(GameStatus::INGAME));
  EXPECT_FALSE(IsHalted(GameStatus::MENU));
  // These are the other five statuses. A new status has to be added here by hand.
  for (GameStatus s :
       {GameStatus::PAUSED, GameStatus::GAMEOVER, GameStatus::GAMEWIN, GameStatus::STARTING, GameStatus::CINEMATICS}) {
    EXPECT_TRUE(IsHalted(s)) << game::ToString(s);
  }
}

}  // namespace
