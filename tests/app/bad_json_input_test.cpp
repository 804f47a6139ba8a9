// Bad input through JSON, as `kestrel sim --script` and `kestrel validate` meet it: numbers
// beyond the double or float range, nesting that would exhaust the stack, huge values in
// messages, animator speeds that would run away. Each gets its exit status and one clear message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/kestrel_main.h"
#include "engine/base/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds the oversized inputs, and the excerpts expected back from them, by appending `text` again
// and again; `times` of zero or less gives an empty string.
std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A scene of one object holding `object` (the text of its record's keys).
std::string SceneWith(const std::string& object) { return R"({"objects": [{"name": "Crate", )" + object + "}]}"; }

// `depth` objects, each the only child of the one above.
std::string NestedChildren(int depth) {
  // Each level adds one object and one list to the two outside, so the text nests 2 + 2 * depth
  // deep. With 127 levels open that makes 256, reached at column 13 + 127 * 29 = 3696, which is
  // why the scene of 20,000 levels below is refused at column 3697.
  return R"({"objects": [)" + Repeat(R"({"name": "Box", "children": [)", depth) + Repeat("]}", depth) + "]}";
}

// An animator with one layer and one state, so a fault in `state` is reported under
// /fields/layers/0/states/0. The text lands after a comma, so it must hold at least one key and
// must not end in a comma.
std::string AnimatorWithState(const std::string& state) {
  return R"({"type": "AnimatorControllerAsset", "fields": {"name": "Crate", "layers": [)"
         R"({"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", )" +
         state + "}]}]}}";
}

// Gives each test its own temporary folder with a minimal content tree. The tests break one file
// in it, run the whole command in process through Run, and judge it by exit status and printed
// text.
class BadJsonInputTest : public ::testing::Test {
protected:
  // The starting content has to validate, so that whatever a run reports comes from the file the
  // test wrote afterwards.
  BadJsonInputTest() {
    Write("content/build.json", R"({"scenes": ["Splash"]})");
    Write("content/scenes/Splash.json", R"({"objects": []})");
  }

  void Write(const std::string& relative, const std::string& text) { testing_support::WriteText(dir / relative, text); }

  // Runs kestrel; what it printed, out and err together.
  int Run(const std::vector<std::string>& args, std::string& printed) {
    // The pointers refer to the strings in `args`, which outlive the call; "kestrel" stands where
    // the program name goes.
    std::vector<const char*> argv{"kestrel"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = app::RunKestrel(static_cast<int>(argv.size()), argv.data(), out, err);
    printed = out.str() + err.str();
    return status;
  }

  engine::LogCapture log;
  engine::TempDir dir;
};

TEST_F(BadJsonInputTest, ScriptsAreRefusedWithTheLineAndWhatIsWrong) {
  struct Case {
    std::string line;
    std::string message;
  };
  // Columns count from 1. In the time_scale lines the value starts at column 39; the object around
  // it is level 1, so 31 lists fit under the limit of 32, at columns 39 to 69, and the next is
  // refused at column 70. 1e400 is beyond a double and fails in parsing, while 1e39 parses as a
  // double and fails later, when the field needs a float.
  const Case cases[] = {
      {R"({"t": 1e400, "do": "time_scale", "value": 1})",
       "script.jsonl:1: not valid JSON: number out of range at line 1, column 7: 1e400"},
      {R"({"t": 1, "do": "time_scale", "value": )" + Repeat("9", 5000) + "}",
       "not valid JSON: number out of range at line 1, column 39: " + Repeat("9", 40) + "..."},
      {Repeat("[", 100'000), "not valid JSON: lists and objects nested deeper than 32 levels at line 1, column 33"},
      {R"({"t": 1, "do": "time_scale", "value": )" + Repeat("[", 100'000) + Repeat("]", 100'000) + "}",
       "not valid JSON: lists and objects nested deeper than 32 levels at line 1, column 70"},
      {R"({"t": 1, "do": "pointer_down", "x": 1e39, "y": 0})",
       R"("x": expected a number from -3.4e38 to 3.4e38, got 1e+39)"},
      {R"({"t": 1, "do": "drag", "from": {"x": 0, "y": 0}, "to": {"x": 0, "y": -1e39}, "seconds": 1})",
       R"("to": expected a point {"x": number, "y": number}, got {"x":0,"y":-1e+39})"},
      {R"({"t": 1, "do": "message", "path": "Crate", "name": "Hit", "arg": 1e39})",
       R"("arg": expected a number from -3.4e38 to 3.4e38, got 1e+39)"},
      {R"({"t": 1, "do": "time_scale", "value": ")" + Repeat("x", 100'000) + R"("})",
       R"("value": expected a finite number, got ")" + Repeat("x", 39) + "...\n"},
      {R"({"t": 1, "do": "time_scale", "value": [)" + Repeat("1, ", 100'000) + "1]}",
       R"("value": expected a finite number, got a list of 100001 values)"},
      {R"({"t": 1, "do": "click", "path": "unterminated )" + Repeat("y", 100'000),
       "not valid JSON: parse error at line 1, column 100047: syntax error while parsing value - invalid string: "
       "missing closing quote; last read: '\"unterminated yyyyyyyyyyyyyyyyyyyyyyyyyy...'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Write("script.jsonl", c.line + "\n");
    std::string printed;
    EXPECT_EQ(
        Run({"sim", "--content", (dir / "content").string(), "--script", (dir / "script.jsonl").string()}, printed), 2);
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed.substr(0, 2000);
    EXPECT_LT(printed.size(), 1000u) << "messages quote excerpts, not whole values";
  }
}

TEST_F(BadJsonInputTest, ContentFaultsNameTheFileAndWhereAndFailValidation) {
  struct Case {
    const char* file;
    std::string text;
    std::string message;
  };
  // The first four faults stop the parser and are placed by line and column. The others are
  // well-formed JSON with a wrong value, placed by the path of keys and indexes to it: rotation/1
  // is the second number of the rotation.
  const Case cases[] = {
      {"scenes/Splash.json", SceneWith(R"("transform": {"position": [1e400, 0, 0]})"),
       "scenes/Splash.json: malformed JSON: number out of range at line 1, column 59: 1e400"},
      {"scenes/Splash.json", SceneWith(R"("layer": )" + Repeat("7", 5000)),
       "scenes/Splash.json: malformed JSON: number out of range at line 1, column 41: " + Repeat("7", 40) + "..."},
      {"scenes/Splash.json", Repeat("[", 100'000),
       "malformed JSON: lists and objects nested deeper than 256 levels at line 1, column 257"},
      {"scenes/Splash.json", NestedChildren(20'000),
       "malformed JSON: lists and objects nested deeper than 256 levels at line 1, column 3697"},
      {"scenes/Splash.json", SceneWith(R"("transform": {"position": [1e39, 0, 0]})"),
       "/objects/0/transform/position/0: expected a number from -3.4e38 to 3.4e38, got 1e+39"},
      {"scenes/Splash.json", SceneWith(R"("transform": {"rotation": [0, -1e300, 0]})"),
       "/objects/0/transform/rotation/1: expected a number from -3.4e38 to 3.4e38, got -1e+300"},
      {"scenes/Splash.json", SceneWith(R"("tag": [)" + Repeat("0, ", 100'000) + "0]"),
       "/objects/0/tag: expected a string, got a list of 100001 values"},
      {"assets/Crate.json", AnimatorWithState(R"("speed": 1e20)"),
       "assets/Crate.json: /fields/layers/0/states/0/speed: expected a speed from -100 to 100, got 1e+20"},
      {"assets/Crate.json", AnimatorWithState(R"("length": 1e-30)"),
       "assets/Crate.json: /fields/layers/0/states/0/length: expected a length of at least 0.001 s, got 1e-30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Both files go back to a sound state before the case writes its own. Without this the bad tag
    // of the last scene case would still be there for the animator cases, and the count of one
    // error would not hold.
    Write("content/scenes/Splash.json", R"({"objects": []})");
    // Returns false rather than throwing when the file is not there, as in the scene cases.
    std::filesystem::remove(dir / "content" / "assets" / "Crate.json");
    Write(std::string("content/") + c.file, c.text);
    std::string printed;
    EXPECT_EQ(Run({"validate", (dir / "content").string()}, printed), 1);
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed.substr(0, 2000);
    EXPECT_NE(printed.find("1 error in the content"), std::string::npos) << printed.substr(0, 2000);
    EXPECT_LT(printed.size(), 1000u) << "messages quote excerpts, not whole values";
  }
}

TEST_F(BadJsonInputTest, ContentWithinTheLimitsIsSound) {
  // 100 levels of children nest 202 lists and objects deep, within the limit of 256.
  Write("content/scenes/Splash.json", NestedChildren(100));
  // Both values sit exactly on their bounds, which shows that the speed and length limits are
  // inclusive.
  Write("content/assets/Crate.json", AnimatorWithState(R"("speed": -100, "length": 0.001)"));
  std::string printed;
  EXPECT_EQ(Run({"validate", (dir / "content").string()}, printed), 0) << printed;
}

}  // namespace
