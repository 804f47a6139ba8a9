/*
 * Checks the event log, which writes each event as one line of JSON stamped with game time and
 * also hands it to an observer. The log is built on a TimeState that the tests change between
 * writes. Tests that read the file call Flush first, so that the lines are there to read.
 */
#include "app/event_log.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "engine/core/time.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadLines;

class EventLogTest : public ::testing::Test {
protected:
  // The check is an EXPECT because the ASSERT macros return from the function, which a constructor
  // does not allow.
  EventLogTest() {
    std::string error;
    EXPECT_TRUE(log.Open(dir / "events.jsonl", error)) << error;
  }

  engine::TempDir dir;
  // Declared before `log`, which is constructed from it.
  engine::TimeState time;
  app::EventLog log{time};
};

TEST_F(EventLogTest, LinesCarryGameTimeTypeAndFieldsInOrder) {
  // Times are written with three decimals, so 2.5166 becomes 2.517. Going back to 0 afterwards
  // shows that a line takes the time as it stands, even if it is earlier.
  time.time = 2.5166;
  log.Write("scene_loaded", {{"name", "Gameplay"}, {"mode", "single"}});
  time.time = 0.0;
  log.Write("game_started");
  ASSERT_TRUE(log.Flush());
  EXPECT_EQ(ReadLines(dir / "events.jsonl"),
            (std::vector<std::string>{R"({"t":2.517,"type":"scene_loaded","name":"Gameplay","mode":"single"})",
                                      R"({"t":0.000,"type":"game_started"})"}));
}

TEST_F(EventLogTest, ValuesAreWrittenAsJson) {
  const std::string text = "say \"hi\"\\\n\t\x01";
  log.Write("values", {{"int", 3},
                       {"big", int64_t{1} << 40},
                       {"float", 0.8f},
                       {"double", 0.1},
                       {"yes", true},
                       {"null", {}},
                       {"nan", std::numeric_limits<double>::quiet_NaN()},
                       {"text", text}});
  ASSERT_TRUE(log.Flush());
  EXPECT_EQ(ReadLines(dir / "events.jsonl").at(0),
            R"({"t":0.000,"type":"values","int":3,"big":1099511627776,"float":0.8,"double":0.1,"yes":true,)"
            R"("null":null,"nan":null,"text":"say \"hi\"\\\n\t\u0001"})");
}

// Turns each event into a line of text as it arrives, keeping strings of its own rather than the
// views passed in.
class Recording : public app::EventObserver {
public:
  void OnEvent(std::string_view type, std::span<const app::EventField> fields) override {
    std::string line(type);
    // Text() gives nothing for a number, hence the bare "kill count=" expected below.
    for (const app::EventField& f : fields) line += " " + std::string(f.name) + "=" + std::string(f.value.Text());
    seen.push_back(line);
  }
  std::vector<std::string> seen;
};

TEST(EventLogObserverTest, TheObserverSeesEveryEventWithOrWithoutAFile) {
  engine::TimeState time;
  app::EventLog log(time);
  Recording observer;
  log.SetObserver(&observer);
  log.Write("analytics", {{"name", "Mode_4_Level_1_Started"}});
  log.Write("kill", {{"count", 1}});
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"analytics name=Mode_4_Level_1_Started", "kill count="}));
  // Flush succeeds with no file open, so a log used just for its observer reports no failure.
  EXPECT_TRUE(log.Flush());
}

TEST(EventLogOpenTest, AFileThatCannotBeMadeIsAnError) {
  engine::TimeState time;
  app::EventLog log(time);
  engine::TempDir dir;
  std::string error;
  // The parent folder does not exist, and Open must report that instead of creating it.
  EXPECT_FALSE(log.Open(dir / "missing" / "events.jsonl", error));
  EXPECT_NE(error.find("cannot write the event log"), std::string::npos) << error;
  EXPECT_NE(error.find("missing/events.jsonl"), std::string::npos) << error;
}

}  // namespace
