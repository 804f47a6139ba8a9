/*
 * Checks the script format, one JSON object to a line, from text to steps and back.
 * ParseScriptText turns text into steps ordered by time, ParseScript does the same for a file, and
 * ScriptLine writes a step as a line again. A ScriptParse brings either steps or an error text, so
 * the tests look at the error before they use the steps. The faulty lines further down fix the
 * wording of the errors, so rewording a message in the parser means changing them too.
 */
#include "app/sim_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using app::ScriptAction;
using app::ScriptParse;
using app::ScriptStep;

// Parses a line that must hold exactly one good step. It uses EXPECT because gtest's ASSERT macros
// return without a value and so cannot stand in a function that returns a step. After a failed
// parse it gives back an empty step, so the caller's checks fail without reading past an empty
// list.
ScriptStep One(std::string_view line) {
  ScriptParse p = app::ParseScriptText(line, "s.jsonl");
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.steps.size(), 1u);
  return p.steps.empty() ? ScriptStep{} : p.steps[0];
}

TEST(SimScriptTest, ReadsEachAction) {
  ScriptStep click = One(R"({"t": 1.5, "do": "click", "path": "Canvas/PauseButton"})");
  EXPECT_EQ(click.action, ScriptAction::Click);
  EXPECT_DOUBLE_EQ(click.t, 1.5);
  EXPECT_EQ(click.path, "Canvas/PauseButton");
  EXPECT_EQ(One(R"({"t": 0, "do": "press", "path": "A"})").action, ScriptAction::Press);
  EXPECT_EQ(One(R"({"t": 0, "do": "release", "path": "A"})").action, ScriptAction::Release);

  ScriptStep down = One(R"({"t": 2, "do": "pointer_down", "x": 10, "y": 20.5})");
  EXPECT_EQ(down.action, ScriptAction::PointerDown);
  // The point of a pointer, tap or touch step is kept in `to`, the field that also holds where a
  // drag ends.
  EXPECT_EQ(down.to, engine::Vec2(10.0f, 20.5f));
  EXPECT_EQ(One(R"({"t": 2, "do": "pointer_move", "x": 1, "y": 2})").action, ScriptAction::PointerMove);
  EXPECT_EQ(One(R"({"t": 2, "do": "pointer_up", "x": 1, "y": 2})").action, ScriptAction::PointerUp);
  ScriptStep tap = One(R"({"t": 2, "do": "tap", "x": 5, "y": 6})");
  EXPECT_EQ(tap.action, ScriptAction::Tap);
  EXPECT_EQ(tap.to, engine::Vec2(5.0f, 6.0f));
  // Names an object instead of a point; the parser only keeps the path and needs no world to look
  // it up in.
  ScriptStep tapObject = One(R"({"t": 2, "do": "tap_object", "path": "Soldier"})");
  EXPECT_EQ(tapObject.action, ScriptAction::TapObject);
  EXPECT_EQ(tapObject.path, "Soldier");

  ScriptStep drag = One(R"({"t": 3, "do": "drag", "from": {"x": 1, "y": 2}, "to": {"x": 3, "y": 4}, "seconds": 0.5})");
  EXPECT_EQ(drag.action, ScriptAction::Drag);
  EXPECT_EQ(drag.from, engine::Vec2(1.0f, 2.0f));
  EXPECT_EQ(drag.to, engine::Vec2(3.0f, 4.0f));
  EXPECT_DOUBLE_EQ(drag.seconds, 0.5);
  // Unlike a plain drag it gives no "from", since it starts wherever the pointer is.
  ScriptStep steer = One(R"({"t": 3, "do": "drag_object", "path": "Soldier", "to": {"x": 3, "y": 4}, "seconds": 2})");
  EXPECT_EQ(steer.action, ScriptAction::DragObject);
  EXPECT_EQ(steer.path, "Soldier");
  EXPECT_EQ(steer.to, engine::Vec2(3.0f, 4.0f));
  EXPECT_DOUBLE_EQ(steer.seconds, 2.0);

  ScriptStep call =
      One(R"({"t": 0, "do": "call", "path": "GC", "component": "GameController", "method": "GamePaused"})");
  EXPECT_EQ(call.action, ScriptAction::Call);
  EXPECT_EQ(call.component, "GameController");
  // The "method" of a call is kept in `name`, the same field that holds a message's "name".
  EXPECT_EQ(call.name, "GamePaused");
  // Without an "arg" the kind is None, which keeps a call with no argument apart from one that
  // passes 0 or an empty text.
  EXPECT_EQ(call.MessageArgument().kind(), engine::MessageArg::Kind::None);

  ScriptStep reach = One(R"({"t": 0, "do": "reachability", "value": "carrier"})");
  EXPECT_EQ(reach.reachability, platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(One(R"({"t": 0, "do": "reachability", "value": "none"})").reachability,
            platform::NetworkReachability::NotReachable);
  // The clock may be set back, so seconds can be negative here, while a drag refuses a negative
  // length.
  EXPECT_DOUBLE_EQ(One(R"({"t": 0, "do": "advance_clock", "seconds": -3600})").seconds, -3600.0);
  // Zero is the lowest scale allowed and has to be accepted; the negative one among the faulty
  // lines is not.
  EXPECT_FLOAT_EQ(One(R"({"t": 0, "do": "time_scale", "value": 0})").value, 0.0f);

  // The script gives the name of a physical key, and the parser turns it into the game's action,
  // so Space is read as Shoot.
  ScriptStep key = One(R"({"t": 1, "do": "key_down", "key": "Space"})");
  EXPECT_EQ(key.action, ScriptAction::KeyDown);
  EXPECT_EQ(key.key, app::GameKey::Shoot);
  EXPECT_EQ(One(R"({"t": 1, "do": "key_up", "key": "Escape"})").key, app::GameKey::Pause);
  ScriptStep screen = One(R"({"t": 0, "do": "screen", "width": 1280, "height": 720})");
  EXPECT_EQ(screen.action, ScriptAction::Screen);
  EXPECT_EQ(screen.size, engine::Vec2(1280.0f, 720.0f));
  ScriptStep touch = One(R"({"t": 1, "do": "touch_move", "finger": 2, "x": 3, "y": 4})");
  EXPECT_EQ(touch.action, ScriptAction::TouchMove);
  // Touch fingers run from 1 to 9, because 0 stands for the pointer.
  EXPECT_EQ(touch.finger, 2);
  EXPECT_EQ(touch.to, engine::Vec2(3.0f, 4.0f));
}

// What a recorded session writes reads back to the same steps, times to the last bit.
TEST(SimScriptTest, EveryActionWrittenAsALineReadsBackTheSame) {
  // Some values are picked because they are hard to write exactly: 0.016666666666666666 needs all
  // its digits to give the same double, 3.4e38 is close to the largest float, and the quotes
  // inside "hi" need escaping. The 2.0 beside 2.5 matters because a writer that dropped its
  // fraction would produce 2, which is how an integer is written. A new action should get a line
  // here.
  const std::vector<std::string> lines = {
      R"({"t": 0, "do": "screen", "width": 1280, "height": 720})",
      R"({"t": 0.016666666666666666, "do": "pointer_down", "x": 640.5, "y": 359})",
      R"({"t": 0.1, "do": "pointer_move", "x": 0.1, "y": 3.4e38})",
      R"({"t": 0.2, "do": "pointer_up", "x": -2, "y": 7})",
      R"({"t": 0.3, "do": "tap", "x": 1, "y": 2})",
      R"({"t": 0.4, "do": "tap_object", "path": "Wave1/Sentry"})",
      R"({"t": 0.5, "do": "drag", "from": {"x": 1, "y": 2}, "to": {"x": 3, "y": 4}, "seconds": 0.25})",
      R"({"t": 0.5, "do": "drag_object", "path": "Wave1/Gate", "to": {"x": 960, "y": 540}, "seconds": 4})",
      R"({"t": 1, "do": "click", "path": "Canvas/A"})",
      R"({"t": 1, "do": "press", "path": "Canvas/B"})",
      R"({"t": 1, "do": "release", "path": "Canvas/B"})",
      R"({"t": 2, "do": "call", "path": "GC", "component": "GameController", "method": "GamePaused"})",
      R"({"t": 2, "do": "call", "path": "I", "component": "InputController", "method": "M", "arg": 3})",
      R"({"t": 2, "do": "message", "path": "A", "name": "Damage", "arg": 2.5})",
      R"({"t": 2, "do": "message", "path": "A", "name": "Damage", "arg": 2.0})",
      R"({"t": 2, "do": "message", "path": "A", "name": "Say", "arg": "hi \"there\""})",
      R"({"t": 2, "do": "message", "path": "A", "name": "On", "arg": false})",
      R"({"t": 2, "do": "message", "path": "A/Head", "name": "Damage", "arg": {"collider": "A/Head"}})",
      R"({"t": 3, "do": "reachability", "value": "none"})",
      R"({"t": 3, "do": "reachability", "value": "carrier"})",
      R"({"t": 3, "do": "reachability", "value": "lan"})",
      R"({"t": 3, "do": "advance_clock", "seconds": -3600.5})",
      R"({"t": 3, "do": "time_scale", "value": 0.5})",
      R"({"t": 4, "do": "key_down", "key": "1"})",
      R"({"t": 4, "do": "touch_down", "finger": 1, "x": 5, "y": 6})",
      R"({"t": 4, "do": "touch_move", "finger": 9, "x": 5.5, "y": 6})",
      R"({"t": 4, "do": "touch_up", "finger": 3, "x": 0, "y": 0})",
      R"({"t": 4, "do": "key_up", "key": "T"})",
  };
  for (const std::string& line : lines) {
    // Prints the line under test with any failure in this pass, as the checks themselves do not
    // say which line they belong to.
    SCOPED_TRACE(line);
    const ScriptStep step = One(line);
    // The written text is not compared with the original, because spacing and number style may
    // differ; only the steps read from both have to agree.
    const std::string written = app::ScriptLine(step);
    ScriptStep again = One(written);
    again.line = step.line;
    // Compared with EXPECT_EQ because EXPECT_DOUBLE_EQ would let a difference of a few last bits
    // through.
    EXPECT_EQ(again.t, step.t) << written;
    EXPECT_EQ(again.action, step.action);
    EXPECT_EQ(again.path, step.path);
    EXPECT_EQ(again.component, step.component);
    EXPECT_EQ(again.name, step.name);
    EXPECT_EQ(again.arg, step.arg) << written;
    // Fields the action does not use are compared as well, so a value that strayed into one of
    // them would show.
    EXPECT_EQ(again.from, step.from);
    EXPECT_EQ(again.to, step.to);
    EXPECT_EQ(again.seconds, step.seconds);
    EXPECT_EQ(again.value, step.value);
    EXPECT_EQ(again.reachability, step.reachability);
    EXPECT_EQ(again.key, step.key);
    EXPECT_EQ(again.finger, step.finger);
    EXPECT_EQ(again.size, step.size);
  }
}

TEST(SimScriptTest, MessageArgumentsKeepTheirKind) {
  using Kind = engine::MessageArg::Kind;
  // Puts the value into the line as it stands, so it has to be valid JSON by itself; a text must
  // bring its own quotes, as "Head" does below.
  auto arg = [](std::string_view value) {
    return One(R"({"t": 0, "do": "message", "path": "A", "name": "Damage", "arg": )" + std::string(value) + "}");
  };
  // A number written without a fraction is an int and one with a fraction is a float. Asking for
  // the matching type is what shows the kind was kept.
  EXPECT_EQ(*arg("25").MessageArgument().Get<int>(), 25);
  EXPECT_EQ(*arg("2.5").MessageArgument().Get<float>(), 2.5f);
  EXPECT_EQ(*arg("true").MessageArgument().Get<bool>(), true);
  ScriptStep text = arg(R"("Head")");
  EXPECT_EQ(*text.MessageArgument().Get<std::string_view>(), "Head");
  // An integer too big for an int still arrives, as a float.
  EXPECT_EQ(arg("3000000000").MessageArgument().kind(), Kind::Float);
  // A collider argument keeps its path; the player finds the collider when the step applies.
  ScriptStep collider = arg(R"({"collider": "Soldier/Hips/Head"})");
  EXPECT_EQ(collider.arg, app::ScriptArg(app::ColliderArg{"Soldier/Hips/Head"}));
  EXPECT_EQ(collider.MessageArgument().kind(), Kind::Collider);
}

TEST(SimScriptTest, StepsAreOrderedByTimeAndKeepFileOrderWithin) {
  // The text has five lines: a step at time 2, an empty line, one with only blanks and a carriage
  // return, a step at time 1, and another at time 2 with no line break after it.
  ScriptParse p = app::ParseScriptText(
      "{\"t\": 2, \"do\": \"click\", \"path\": \"B\"}\n"
      "\n"
      "   \r\n"
      "{\"t\": 1, \"do\": \"click\", \"path\": \"A\"}\n"
      "{\"t\": 2, \"do\": \"click\", \"path\": \"C\"}",
      "s.jsonl");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.steps.size(), 3u);
  EXPECT_EQ(p.steps[0].path, "A");
  EXPECT_EQ(p.steps[0].line, 4);
  EXPECT_EQ(p.steps[1].path, "B");
  EXPECT_EQ(p.steps[1].line, 1);
  // B and C share time 2 and stay in the order written, which needs a sort that keeps equal
  // elements in place.
  EXPECT_EQ(p.steps[2].path, "C");
}

TEST(SimScriptTest, AFaultNamesFileLineAndWhatIsWrongAndKeepsNoSteps) {
  // `line` is the faulty text and `error` a piece that the message has to contain, often without
  // the file and line number in front.
  struct Case {
    const char* line;
    const char* error;
  };
  // Beyond broken JSON the list covers missing, misspelt and misplaced keys, wrong types and
  // values out of range. Near misses have to be refused, not repaired: finger 1.5 is not rounded
  // to a finger, and the number 1 is not taken for the key "1". An arg of null is also an error,
  // so a step without an argument has to leave the key out.
  const Case cases[] = {
      {R"({"t": 1, "do": "click", "path": "A")", "s.jsonl:2: not valid JSON"},
      {R"([1, 2])", "s.jsonl:2: expected a JSON object, got an array"},
      {R"({"do": "click", "path": "A"})", "s.jsonl:2: missing \"t\""},
      {R"({"t": 1, "path": "A"})", "s.jsonl:2: missing \"do\""},
      {R"({"t": 1, "do": "fly"})", "s.jsonl:2: \"do\": unknown action \"fly\" (known: click, press"},
      {R"({"t": "soon", "do": "click", "path": "A"})", "s.jsonl:2: \"t\": expected a finite number, got \"soon\""},
      {R"({"t": -1, "do": "click", "path": "A"})", "s.jsonl:2: \"t\": expected a number >= 0, got -1"},
      {R"({"t": 1, "do": "click"})", "s.jsonl:2: missing \"path\" for \"click\""},
      {R"({"t": 1, "do": "click", "path": ""})", "\"path\": expected a non-empty string, got \"\""},
      {R"({"t": 1, "do": "click", "pth": "A"})", "s.jsonl:2: unknown key \"pth\" for \"click\""},
      {R"({"t": 1, "do": "click", "path": "A", "arg": 1})", "unknown key \"arg\" for \"click\""},
      {R"({"t": 1, "do": "pointer_down", "x": 1})", "missing \"y\" for \"pointer_down\""},
      {R"({"t": 1, "do": "tap", "x": 1, "y": "top"})", "\"y\": expected a finite number, got \"top\""},
      {R"({"t": 1, "do": "tap_object", "x": 1, "y": 1})", "unknown key \"x\" for \"tap_object\""},
      {R"({"t": 1, "do": "drag_object", "path": "A", "seconds": 1})", "missing \"to\" for \"drag_object\""},
      {R"({"t": 1, "do": "drag", "from": {"x": 1}, "to": {"x": 1, "y": 1}, "seconds": 1})",
       "\"from\": expected a point"},
      {R"({"t": 1, "do": "drag", "from": {"x": 1, "y": 1}, "to": {"x": 1, "y": 1}, "seconds": -1})",
       "\"seconds\": expected a number >= 0"},
      {R"({"t": 1, "do": "message", "path": "A", "name": "Damage", "arg": [1]})",
       "\"arg\": expected a number, a string, a boolean or {\"collider\": PATH}"},
      {R"({"t": 1, "do": "message", "path": "A", "name": "Damage", "arg": null})", "\"arg\": expected a number"},
      {R"({"t": 1, "do": "message", "path": "A", "name": "Damage", "arg": {"collider": ""}})", "\"arg\": expected"},
      {R"({"t": 1, "do": "message", "path": "A", "name": "Damage", "arg": {"collider": 3}})", "\"arg\": expected"},
      {R"({"t": 1, "do": "message", "path": "A", "name": "Damage", "arg": {"object": "A"}})", "\"arg\": expected"},
      {R"({"t": 1, "do": "call", "path": "A", "component": "C", "method": "M", "arg": {"collider": "A", "x": 1}})",
       "\"arg\": expected"},
      {R"({"t": 1, "do": "reachability", "value": "wifi"})", "\"value\": expected \"none\", \"carrier\" or \"lan\""},
      {R"({"t": 1, "do": "time_scale", "value": -0.5})", "\"value\": expected a number >= 0"},
      {R"({"t": 1, "do": "advance_clock"})", "missing \"seconds\" for \"advance_clock\""},
      {R"({"t": 1, "do": "key_down", "key": "F1"})", "\"key\": expected one of 1, 2, 3, Space, T, Escape, got \"F1\""},
      {R"({"t": 1, "do": "key_up", "key": 1})", "\"key\": expected one of 1, 2, 3, Space, T, Escape, got 1"},
      {R"({"t": 1, "do": "key_down"})", "missing \"key\" for \"key_down\""},
      {R"({"t": 1, "do": "touch_down", "finger": 0, "x": 1, "y": 1})",
       "\"finger\": expected a finger from 1 to 9 (0 is the pointer), got 0"},
      {R"({"t": 1, "do": "touch_move", "finger": 1.5, "x": 1, "y": 1})", "\"finger\": expected a finger from 1 to 9"},
      {R"({"t": 1, "do": "touch_up", "finger": 10, "x": 1, "y": 1})", "\"finger\": expected a finger from 1 to 9"},
      {R"({"t": 1, "do": "touch_up", "finger": 1, "x": 1})", "missing \"y\" for \"touch_up\""},
      {R"({"t": 1, "do": "screen", "width": 0, "height": 720})", "\"width\": expected a number >= 1, got 0"},
      {R"({"t": 1, "do": "screen", "width": 1280, "height": 1e9})", "\"height\": expected a number <= 16384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptParse p =
        app::ParseScriptText(std::string(R"({"t": 0, "do": "click", "path": "Ok"})") + "\n" + c.line, "s.jsonl");
    // Searches for a fragment because messages may go on after it, as the unknown action's does
    // with its list of known ones.
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    EXPECT_TRUE(p.steps.empty());
  }
}

TEST(SimScriptTest, ReadsAFileAndSaysWhenItCannot) {
  engine::TempDir dir;
  // The stream is a temporary, so it is closed at the end of this statement and the whole line is
  // on disk before the file is parsed.
  std::ofstream(dir / "s.jsonl") << R"({"t": 0.25, "do": "time_scale", "value": 2})" << '\n';
  ScriptParse p = app::ParseScript(dir / "s.jsonl");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.steps.size(), 1u);
  EXPECT_FLOAT_EQ(p.steps[0].value, 2.0f);

  // A file that cannot be read is reported in the same error field as a bad line, so callers have
  // one thing to check. The text is searched, not compared whole, since the temporary directory's
  // path differs from run to run.
  ScriptParse missing = app::ParseScript(dir / "none.jsonl");
  EXPECT_NE(missing.error.find("none.jsonl: cannot read the script"), std::string::npos) << missing.error;
}

}  // namespace
