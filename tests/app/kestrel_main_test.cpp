/*
 * Runs the validate and sim commands in-process and checks their exit status, their output and the
 * files they leave. A test writes or breaks content through the fixture, calls Run, then looks at
 * `out`, `err` or a file in the temporary folder. Status 0 means the command did its work, 1 that
 * the content has errors or the event log could not be written, and 2 that an argument is of no
 * use, such as a missing folder, a bad script or an unknown scene. Run empties both streams, so
 * each check sees the latest run only.
 */
#include "app/kestrel_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/kestrel_run_fixture.h"
#include "tests/support/source_tree.h"

namespace {

using KestrelMainTest = app_test::KestrelRunFixture;

TEST_F(KestrelMainTest, ValidatePassesSoundContentAndListsEachFault) {
  EXPECT_EQ(Run({"validate", Path("content")}), 0) << out.str();
  EXPECT_NE(out.str().find("is sound"), std::string::npos);

  // Two faults in one object, a number as the name and an unknown type. Both must be listed, so
  // validation may not stop at the first. The place after the file name counts from 0.
  Write("content/scenes/Gameplay.json", R"({"objects": [{"name": 3, "components": [{"type": "NoSuchType"}]}]})");
  EXPECT_EQ(Run({"validate", Path("content")}), 1);
  EXPECT_NE(out.str().find("Gameplay.json: /objects/0/name"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("unknown component type 'NoSuchType'"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("2 errors in the content"), std::string::npos) << out.str();

  // A missing folder is a wrong argument and not faulty content, hence status 2 and a message on
  // `err`, while content faults are listed on `out`.
  EXPECT_EQ(Run({"validate", Path("missing")}), 2);
  EXPECT_NE(err.str().find("does not exist"), std::string::npos);
}

TEST_F(KestrelMainTest, ValidateRunsTheGamesRulesAndPassesContentWithWarningsOnly) {
  Write("content/scenes/Gameplay.json", R"({"objects": [{"name": "LevelManager", "components": [
      {"type": "LevelManager", "fields": {"modesLevels": [{"levels": [{}]}]}}]}]})");
  // Warnings alone leave the status at 0; they only appear in the list and in the count after "is
  // sound".
  EXPECT_EQ(Run({"validate", Path("content")}), 0) << out.str();
  EXPECT_NE(out.str().find("/modesLevels/0/levels/0: warning: leaves out levelScene"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("is sound (1 warning)"), std::string::npos) << out.str();

  Write("content/scenes/Gameplay.json", R"({"objects": [{"name": "LevelManager", "components": [
      {"type": "LevelManager", "fields": {"modesLevels": [{"levels": [{}, {"levelScene": "Gameplay"}]}]}}]}]})");
  // The added second level brings an error, which alone raises the status to 1. The warning for
  // the first level is still counted, in brackets.
  EXPECT_EQ(Run({"validate", Path("content")}), 1) << out.str();
  EXPECT_NE(out.str().find("1 error in the content at " + Path("content") + " (1 warning)"), std::string::npos)
      << out.str();
}

TEST_F(KestrelMainTest, SimKeepsPreferencesAndAnalyticsInTheDataFolderAndWritesTheEventLog) {
  ASSERT_EQ(Run({"sim", "--content", Path("content"), "--data-dir", Path("data"), "--level", "Drone:0", "--seconds",
                 "0.5", "--events", Path("events.jsonl"), "--summary"}),
            0)
      << err.str();
  const std::string events = Read("events.jsonl");
  EXPECT_NE(events.find(R"({"t":0.000,"type":"scene_loaded","name":"Gameplay","mode":"single"})"), std::string::npos)
      << events;
  // Level "Drone:0" counts from 0, while the event name counts from 1: Drone is the fourth mode of
  // the fixture's table and its first level is played, which gives Mode_4_Level_1.
  EXPECT_NE(events.find(R"("type":"analytics","name":"Mode_4_Level_1_Started")"), std::string::npos) << events;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
  // The whole file is compared, time stamp included. That works because a simulated run starts its
  // wall clock at a fixed moment.
  EXPECT_EQ(Read("data/analytics.log"), "2025-01-01T00:00:00Z Mode_4_Level_1_Started\n");
  // Half a second at 60 frames a second is 30 frames.
  EXPECT_NE(out.str().find("ran 0.500 s of game time in 30 frames"), std::string::npos) << out.str();
}

TEST_F(KestrelMainTest, AWinAtAWholeSecondIsStampedWithThatSecond) {
  // Frames of 1/60 s cut to whole nanoseconds put the wall clock at 00:00:09.9999996 after 10 s.
  Write("win.jsonl",
        R"({"t": 10, "do": "call", "path": "GameManager", "component": "GameController", "method": "displayGameWin"})");
  ASSERT_EQ(Run({"sim", "--content", Path("content"), "--data-dir", Path("data"), "--level", "Drone:0", "--seconds",
                 "10.5", "--script", Path("win.jsonl"), "--events", Path("events.jsonl")}),
            0)
      << err.str();
  // A frame cut to 16,666,666 ns gives 9,999,999,600 ns after 600 frames. Dropping the fraction
  // would print second 09, so the stamp has to be rounded to reach 10.
  EXPECT_NE(Read("data/analytics.log").find("2025-01-01T00:00:10Z Mode_4_Level_1_Completed\n"), std::string::npos)
      << Read("data/analytics.log");
  EXPECT_NE(Read("events.jsonl").find(R"({"t":10.000,"type":"analytics","name":"Mode_4_Level_1_Completed"})"),
            std::string::npos)
      << Read("events.jsonl");
}

TEST_F(KestrelMainTest, APreferenceFileSetAsideIsAnErrorOfTheRun) {
  // The file is moved aside before the event log starts; its error line must still reach it.
  std::filesystem::create_directories(dir / "data");
  Write("data/prefs.db", "not a database, but the player's progress once");
  ASSERT_EQ(Run({"sim", "--content", Path("content"), "--data-dir", Path("data"), "--seconds", "0.1", "--events",
                 Path("events.jsonl"), "--summary"}),
            0)
      << err.str();
  // The old file is kept under a new name with its content unchanged, so the progress in it is not
  // lost.
  EXPECT_EQ(Read("data/prefs.db.corrupt-1"), "not a database, but the player's progress once");
  const std::string events = Read("events.jsonl");
  // Position 0 means that the error is the very first line of the event log, ahead of the scene
  // events.
  EXPECT_EQ(events.find(R"({"t":0.000,"type":"log","level":"error","text":"preferences )"), 0u) << events;
  EXPECT_NE(events.find("moved aside to"), std::string::npos) << events;
  // The error is counted in the summary, yet the run itself went on and returned 0.
  EXPECT_NE(out.str().find("errors: 1\n  preferences "), std::string::npos) << out.str();
}

TEST_F(KestrelMainTest, SetUpFaultsStopTheRunWithAClearLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  Write("bad.jsonl", R"({"t": 1, "do": "jump"})");
  // The first two cases also ask for an event log, so the check after each run shows that the
  // fault was found before that file was opened.
  const Case cases[] = {
      {{"sim", "--content", Path("content"), "--script", Path("bad.jsonl"), "--events", Path("events.jsonl")},
       2,
       "bad.jsonl:1: \"do\": unknown action \"jump\""},
      {{"sim", "--content", Path("content"), "--start", "Nowhere", "--events", Path("events.jsonl")},
       2,
       "has no scene Nowhere"},
      {{"sim", "--content", Path("missing")}, 2, "missing does not exist"},
      {{"sim", "--content", Path("content"), "--events", Path("no/such/folder/events.jsonl")},
       1,
       "cannot write the event log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // Nothing ran: no event log was started.
    EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl"));
  }
}

TEST_F(KestrelMainTest, ASceneThatCannotBeLoadedStopsTheRunWithItsFaults) {
  // The start scene: nothing runs. A level's scene, loaded on the first frame: the run stops there.
  std::filesystem::copy(testing_support::SourceTree() / "content", dir / "shipped",
                        std::filesystem::copy_options::recursive);
  const char* broken = R"({"objects": [{"name": "Drone", "components": [{"type": "NoSuchThing"}]}]})";
  Write("content/scenes/Splash.json", broken);
  // Only the copy in the temporary folder is broken; the source tree's content is left as it is.
  Write("shipped/scenes/DroneController.json", broken);
  struct Case {
    std::vector<std::string> args;
    const char* fault;
    // Null where no frame runs and no summary is asked for; the loop then skips the checks on
    // `out`.
    const char* summary;
  };
  // The first run names no level and so begins with the broken Splash. The second gets through its
  // start scene and fails while loading the level, after one frame of 1/60 s, printed as 0.017.
  const Case cases[] = {
      {{"--content", Path("content")}, "Splash.json: /objects/0/components/0/type", nullptr},
      {{"--content", Path("shipped"), "--level", "Drone:0", "--summary"},
       "DroneController.json: /objects/0/components/0/type",
       "ran 0.017 s of game time in 1 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::string> args{"sim", "--events", Path("events.jsonl")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 1);
    EXPECT_NE(err.str().find(std::string(c.fault) + ": unknown component type 'NoSuchThing'"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("could not be loaded: its content has faults"), std::string::npos) << err.str();
    const std::string events = Read("events.jsonl");
    // A scene that failed to load must not be reported as loaded, even though its load was
    // requested.
    EXPECT_EQ(events.find(R"("type":"scene_loaded","name":"Splash")"), std::string::npos) << events;
    EXPECT_EQ(events.find(R"("type":"scene_loaded","name":"DroneController")"), std::string::npos) << events;
    if (c.summary != nullptr) {
      EXPECT_NE(out.str().find(c.summary), std::string::npos) << out.str();
      // The level's layout scene was the next request of that frame; the control-type scene never loads.
      EXPECT_NE(out.str().find("scenes loaded: Gameplay, DroneLevel1\n"), std::string::npos) << out.str();
    }
  }
}

}  // namespace
