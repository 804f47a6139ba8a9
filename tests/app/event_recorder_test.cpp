/*
 * Checks that an EventRecorder turns scene loads, static game events, preference writes, analytics
 * and log lines into JSON lines of an EventLog, and that it stops doing so once destroyed. Each
 * test keeps its recorder in an inner block, raises events by hand there and raises more after the
 * block ends. The log file is then compared as a whole list, so the order, the time stamps and the
 * absence of extra lines are checked together.
 */
#include "app/event_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "game/core/data_controller.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/level_controller.h"
#include "game/game_types.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

using game::GameController;

class EventRecorderTest : public testing_support::WorldFixture {
protected:
  EventRecorderTest() {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    std::string error;
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow; a failed open is reported and the test body still runs.
    EXPECT_TRUE(log.Open(dir / "events.jsonl", error)) << error;
    // The two scenes need only be loadable by name, so each builder creates a single object.
    scenes.Add("Gameplay", [](engine::Scene&, engine::World& w) { w.CreateObject("Player"); });
    scenes.Add("DroneController", [](engine::Scene&, engine::World& w) { w.CreateObject("Drone"); });
  }

  // Flushes before reading, because the log is still open here and its last lines may not have
  // reached the file.
  std::vector<std::string> Lines() {
    log.Flush();
    return testing_support::ReadLines(dir / "events.jsonl");
  }

  engine::TempDir dir;
  // Declared after `dir`, so it is destroyed first and lets go of its file before the folder goes.
  // It takes the world's clock, which is where the "t" of each line comes from.
  app::EventLog log{world.time};
};

TEST_F(EventRecorderTest, RecordsScenesStatusFlowAnalyticsPreferencesAndLogLines) {
  platform::RecordingAnalytics next;
  {
    app::EventRecorder recorder(log, world, prefs, &next);
    // LoadSceneNow swaps the scene at once, so the unload of "Untitled" and the load of "Gameplay"
    // both carry 0.000. LoadScene only queues its request; the load happens in Step, when the
    // clock stands at 0.020.
    world.LoadSceneNow("Gameplay");
    world.LoadScene("DroneController", engine::LoadSceneMode::Additive);
    Step();
    GameController::gameStatus(game::GameStatus::PAUSED);
    GameController::gamePaused.Raise();
    GameController::gameResumed.Raise();
    GameController::gameStarted.Raise();
    GameController::gameEnded.Raise();
    GameController::gameRestarted.Raise();
    GameController::gameWon.Raise();
    GameController::gameFailed.Raise();
    platform::Analytics::LogEvent("Mode_4_Level_1_Started");
    // A stored setting is written through to the preferences, so assigning it must show up as a
    // pref_write under its key, without a direct call on `prefs`.
    game::DataController::lastSelectedGameMode(3);
    // The float has to be logged as 0.8, not as the longer number that 0.8f becomes when widened
    // to double.
    prefs.SetFloat("sfx", 0.8f);
    prefs.SetString("nextEnergyTime", "soon");
    // A deletion is recorded as a write of null, which tells it from a write of 0 or of an empty
    // text.
    prefs.DeleteKey("sfx");
    engine::Log::Error("something broke");
  }
  // Once the recorder is gone nothing more is written.
  GameController::gameStatus(game::GameStatus::INGAME);
  platform::Analytics::LogEvent("after");
  engine::Log::Info("after");

  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"t":0.000,"type":"scene_unloaded","name":"Untitled"})",
                         R"({"t":0.000,"type":"scene_loaded","name":"Gameplay","mode":"single"})",
                         R"({"t":0.020,"type":"scene_loaded","name":"DroneController","mode":"additive"})",
                         R"({"t":0.020,"type":"status","status":"PAUSED"})",
                         R"({"t":0.020,"type":"game_paused"})",
                         R"({"t":0.020,"type":"game_resumed"})",
                         R"({"t":0.020,"type":"game_started"})",
                         R"({"t":0.020,"type":"game_ended"})",
                         R"({"t":0.020,"type":"game_restarted"})",
                         R"({"t":0.020,"type":"win"})",
                         R"({"t":0.020,"type":"fail"})",
                         R"({"t":0.020,"type":"analytics","name":"Mode_4_Level_1_Started"})",
                         R"({"t":0.020,"type":"pref_write","key":"lastSelectedGameMode","value":3})",
                         R"({"t":0.020,"type":"pref_write","key":"sfx","value":0.8})",
                         R"({"t":0.020,"type":"pref_write","key":"nextEnergyTime","value":"soon"})",
                         R"({"t":0.020,"type":"pref_write","key":"sfx","value":null})",
                         R"({"t":0.020,"type":"log","level":"error","text":"something broke"})",
                     }));
  // The recorder hands analytics on to `next` as well as logging them. "after" is missing here
  // because it was sent when the recorder no longer stood in between.
  EXPECT_EQ(next.events, std::vector<std::string>{"Mode_4_Level_1_Started"});
}

// Kills name the unit by its path from the root, as scripts do; a report without an object has "".
TEST_F(EventRecorderTest, RecordsKillsRewardsCutscenesAndWaves) {
  engine::GameObject& place = world.CreateObject("Wave0");
  engine::GameObject& unit = world.CreateObject("SoldierRifle");
  unit.transform().SetParent(&place.transform());
  engine::GameObject& intro = world.CreateObject("Intro");
  {
    // No analytics sink is given here, so the recorder must also work with its default for that
    // argument.
    app::EventRecorder recorder(log, world, prefs);
    game::LevelController::cutsceneChanged.Raise(&intro, game::CutscenePhase::Start);
    game::LevelController::cutsceneChanged.Raise(&intro, game::CutscenePhase::Skip);
    game::LevelController::cutsceneChanged.Raise(&intro, game::CutscenePhase::End);
    // The arguments are the wave's index, the units spawned and how many of them count: 0, 3, 2
    // becomes "index":0,"units":3,"counted":2.
    game::LevelController::waveSpawned.Raise(0, 3, 2);
    game::EnemyManager::killReported.Raise(&unit, 4, true);
    game::EnemyManager::killReported.Raise(nullptr, 0, false);
    game::GameWinController::rewardPaid.Raise(100, 200);
  }
  // Raised after the recorder is gone: the expected list ends with the reward from 100 to 200, so
  // a line from 200 to 300 would fail the test.
  game::GameWinController::rewardPaid.Raise(200, 300);

  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"t":0.000,"type":"cutscene","name":"Intro","phase":"start"})",
                         R"({"t":0.000,"type":"cutscene","name":"Intro","phase":"skip"})",
                         R"({"t":0.000,"type":"cutscene","name":"Intro","phase":"end"})",
                         R"({"t":0.000,"type":"wave","index":0,"units":3,"counted":2})",
                         R"({"t":0.000,"type":"kill","object":"Wave0/SoldierRifle","enemy":4,"countable":true})",
                         R"({"t":0.000,"type":"kill","object":"","enemy":0,"countable":false})",
                         R"({"t":0.000,"type":"reward","before":100,"after":200})",
                     }));
}

}  // namespace
