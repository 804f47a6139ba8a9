/*
 * Feeds a RunSummary events by hand, in the form an event log delivers them, and compares the text
 * it prints. OnEvent gathers counts and names as events arrive; Print then writes them with the
 * game time and frame count given to it.
 */
#include "app/run_summary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(RunSummaryTest, CountsWhatHappenedFromTheEvents) {
  app::RunSummary summary;
  // The fields live only until the end of each call, and some hold temporary strings. The summary
  // prints them much later, so OnEvent has to copy what it keeps.
  auto event = [&](std::string_view type, std::initializer_list<app::EventField> fields = {}) {
    summary.OnEvent(type, std::span<const app::EventField>(fields.begin(), fields.size()));
  };
  event("scene_loaded", {{"name", "Gameplay"}, {"mode", "single"}});
  event("scene_loaded", {{"name", "DroneController"}, {"mode", "additive"}});
  event("status", {{"status", "INGAME"}});
  event("game_started");
  event("analytics", {{"name", "Mode_4_Level_1_Started"}});
  event("cutscene", {{"name", "Intro"}, {"phase", "start"}});
  event("cutscene", {{"name", "Intro"}, {"phase", "skip"}});
  event("wave", {{"index", 0}});
  event("kill");
  event("wave", {{"index", 1}});
  event("kill");
  event("win");
  event("reward", {{"before", 100}, {"after", 200}});
  event("status", {{"status", "GAMEOVER"}});
  event("game_ended");
  event("pref_write", {{"key", "coins"}, {"value", 100}});
  // A log event counts only at level "error", so this one must leave both the count and the list
  // alone.
  event("log", {{"level", "warning"}, {"text", "not counted"}});
  // Seven errors go past the limit of the list: the first five are printed and the rest become
  // "and 2 more", while the count still says 7.
  for (int i = 0; i < 7; ++i) event("log", {{"level", "error"}, {"text", "error " + std::to_string(i)}});

  std::ostringstream out;
  // The time is printed with three decimals, so 5.0000003 comes out as 5.000.
  summary.Print(out, 5.0000003, 300);
  EXPECT_EQ(out.str(),
            "ran 5.000 s of game time in 300 frames\n"
            "scenes loaded: Gameplay, DroneController\n"
            "status changes: INGAME, GAMEOVER\n"
            "game events: started 1, paused 0, resumed 0, ended 1, restarted 0\n"
            "kills: 2, wins: 1, fails: 0\n"
            "waves: 2, cutscenes: started 1, skipped 1, ended 0\n"
            "rewards: 1, coins 100 -> 200\n"
            "analytics events: Mode_4_Level_1_Started\n"
            "errors: 7\n"
            "  error 0\n  error 1\n  error 2\n  error 3\n  error 4\n"
            "  ... and 2 more\n");
}

TEST(RunSummaryTest, AQuietRunSaysNone) {
  std::ostringstream out;
  app::RunSummary().Print(out, 0.0, 0);
  EXPECT_NE(out.str().find("scenes loaded: none\n"), std::string::npos);
  EXPECT_NE(out.str().find("analytics events: none\n"), std::string::npos);
  EXPECT_NE(out.str().find("errors: 0\n"), std::string::npos);
  // The line must end right after the 0: with no reward there are no coin amounts to show, so that
  // part is left out.
  EXPECT_NE(out.str().find("rewards: 0\n"), std::string::npos);
}

}  // namespace
