// A scenario's expectations against an event log: patterns in order, and groups of patterns that
// one frame meets in any order.
#include "tests/scenarios/runner/scenario_expect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A log where one blast kills two soldiers in the frame at 2.5 s, the order the physics gave.
std::vector<json> BlastLog() {
  return {
      json::parse(R"({"t": 1.0, "type": "wave", "index": 0})"),
      json::parse(R"({"t": 2.5, "type": "log", "text": "hit Ground"})"),
      json::parse(R"({"t": 2.5, "type": "kill", "object": "Pit/Rpg"})"),
      json::parse(R"({"t": 2.5, "type": "kill", "object": "Gate/Rifle"})"),
      json::parse(R"({"t": 2.5, "type": "log", "text": "total 2"})"),
      json::parse(R"({"t": 4.0, "type": "kill", "object": "Ford/Rifle"})"),
      json::parse(R"({"t": 6.0, "type": "win"})"),
  };
}

std::optional<std::string> Unmet(const char* expect) {
  return scenario_expect::UnmetExpectation(json::parse(expect), BlastLog());
}

TEST(ScenarioExpectTest, PatternsMatchInOrderAndAGroupMatchesOneFrameInAnyOrder) {
  struct Case {
    const char* expect;
    bool met;
  };
  const Case cases[] = {
      {R"([{"type": "wave"}, {"object": "Pit/Rpg"}, {"object": "Gate/Rifle"}, {"type": "win"}])", true},
      {R"([{"object": "Gate/Rifle"}, {"object": "Pit/Rpg"}])", false},  // in order, the other way round
      {R"([{"type": "wave"}, {"sameFrame": [{"object": "Gate/Rifle"}, {"object": "Pit/Rpg"}]}, {"type": "win"}])",
       true},
      {R"([{"sameFrame": [{"object": "Pit/Rpg"}, {"object": "Gate/Rifle"}]}])", true},
      // Two kills of one frame, not one kill twice.
      {R"([{"sameFrame": [{"type": "kill"}, {"object": "Pit/Rpg"}]}])", true},
      {R"([{"sameFrame": [{"type": "kill"}, {"type": "kill"}, {"type": "kill"}]}])", false},
      // All in one frame: a kill of 2.5 s and the one of 4 s are not.
      {R"([{"sameFrame": [{"object": "Gate/Rifle"}, {"object": "Ford/Rifle"}]}])", false},
      // After the entry before it, and the next entry after the group's last event.
      {R"([{"object": "Gate/Rifle"}, {"sameFrame": [{"object": "Pit/Rpg"}, {"type": "kill"}]}])", false},
      {R"([{"sameFrame": [{"object": "Pit/Rpg"}, {"object": "Gate/Rifle"}]}, {"text": "total 2"}])", true},
      {R"([{"sameFrame": [{"object": "Pit/Rpg"}, {"object": "Gate/Rifle"}]}, {"text": "hit Ground"}])", false},
      // The earliest frame that meets it: the later kill alone is still there to match after.
      {R"([{"sameFrame": [{"type": "kill"}]}, {"object": "Gate/Rifle"}, {"object": "Ford/Rifle"}])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    EXPECT_EQ(!Unmet(c.expect).has_value(), c.met) << Unmet(c.expect).value_or("met");
  }
}

TEST(ScenarioExpectTest, AnUnmetOrMalformedEntryIsNamedInTheFailure) {
  EXPECT_EQ(Unmet(R"([{"type": "wave"}, {"type": "fail"}])"), R"(expected {"type":"fail"} after event 1)");
  EXPECT_EQ(Unmet(R"([{"sameFrame": [{"object": "Pit/Rpg"}, {"type": "win"}]}])"),
            R"(expected {"sameFrame":[{"object":"Pit/Rpg"},{"type":"win"}]} in one frame after event 0)");
  for (const char* malformed :
       {R"([{"sameFrame": []}])", R"([{"sameFrame": {"type": "kill"}}])", R"([{"sameFrame": ["kill"]}])"}) {
    SCOPED_TRACE(malformed);
    EXPECT_NE(Unmet(malformed).value_or("").find("\"sameFrame\" takes a list of event patterns"), std::string::npos);
  }
  EXPECT_NE(Unmet(R"(["kill"])").value_or("").find("not an event pattern"), std::string::npos);
}

}  // namespace
