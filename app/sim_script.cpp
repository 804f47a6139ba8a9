/*
 * Turns script text into timed steps, and a step back into its line of text. Parsing takes each
 * non-blank line through the JSON parser, checks its keys against the action table, then reads the
 * values with range checks into a ScriptStep. The first fault empties the result and ends the
 * parse; otherwise the steps are sorted by time once the last line is read. Writing chooses the
 * keys by action a second time, so the table, the reading switch and the writing switch must agree
 * for a line to survive the round trip.
 */
#include "app/sim_script.h"

#include "app/script_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/json_parse.h"

namespace app {
namespace {

using json = engine::Json;

// A line is one flat step: its values nest a level or two.
constexpr int kLineNestingLimit = 32;

// A time scale beyond this makes a frame's game time too coarse to play (the game's own limit).
constexpr double kMaxTimeScale = 100.0;
// How far a script's clock jumps may take the wall clock in all, either way [s]: 100 years of
// 365.25 days, well inside the clock's range from any start today.
constexpr double kMaxClockJumps = 100 * 365.25 * 24 * 3600;

// An action's name in scripts and the keys its lines carry besides "t" and "do".
struct ActionSpec {
  std::string_view name;
  ScriptAction action;
  // Unused slots stay empty views, which is why the key checks in ReadStep skip empty names.
  std::array<std::string_view, 4> required;
  std::string_view optional;  // at most one
};

// A new action needs a row here and a case in both ReadStep and ScriptLine. The count is written
// out: too small fails to compile, too large leaves blank rows at the end.
constexpr std::array<ActionSpec, 21> kActions{{
    {"click", ScriptAction::Click, {"path"}, {}},
    {"press", ScriptAction::Press, {"path"}, {}},
    {"release", ScriptAction::Release, {"path"}, {}},
    {"pointer_down", ScriptAction::PointerDown, {"x", "y"}, {}},
    {"pointer_move", ScriptAction::PointerMove, {"x", "y"}, {}},
    {"pointer_up", ScriptAction::PointerUp, {"x", "y"}, {}},
    {"tap", ScriptAction::Tap, {"x", "y"}, {}},
    {"tap_object", ScriptAction::TapObject, {"path"}, {}},
    {"drag", ScriptAction::Drag, {"from", "to", "seconds"}, {}},
    {"drag_object", ScriptAction::DragObject, {"path", "to", "seconds"}, {}},
    {"call", ScriptAction::Call, {"path", "component", "method"}, "arg"},
    {"message", ScriptAction::Message, {"path", "name"}, "arg"},
    {"reachability", ScriptAction::Reachability, {"value"}, {}},
    {"advance_clock", ScriptAction::AdvanceClock, {"seconds"}, {}},
    {"time_scale", ScriptAction::TimeScale, {"value"}, {}},
    {"touch_down", ScriptAction::TouchDown, {"finger", "x", "y"}, {}},
    {"touch_move", ScriptAction::TouchMove, {"finger", "x", "y"}, {}},
    {"touch_up", ScriptAction::TouchUp, {"finger", "x", "y"}, {}},
    {"key_down", ScriptAction::KeyDown, {"key"}, {}},
    {"key_up", ScriptAction::KeyUp, {"key"}, {}},
    {"screen", ScriptAction::Screen, {"width", "height"}, {}},
}};

// Null is the kind that remains once the others are ruled out.
const char* KindName(const json& value) {
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  return "null";
}

// At most 15 significant digits: whole bounds print whole, without an exponent.
std::string Shortest(double value) {
  // The longest results, such as -1.23456789012345e-308, take 22 characters, so 32 hold them with
  // the terminator. The clock limit prints as 3155760000.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Reads one line's fields; every failure names the key and what was expected.
class LineReader {
public:
  // Only a reference is kept, so the object must outlive the reader. The readers use at(), so the
  // key must be there: ReadStep checks the required keys first and asks Has for the optional one.
  explicit LineReader(const json& object) : line(object) {}

  // Set by Fail and left empty while all reads succeed.
  std::string error;

  bool Has(std::string_view key) const { return line.contains(key); }

  // A finite number from `min` to `max`.
  bool Number(std::string_view key, double& out, double min = -std::numeric_limits<double>::max(),
              double max = std::numeric_limits<double>::max()) {
    // Both bounds are inclusive, and `out` is written only after every check has passed. The type
    // test comes first because get<double>() throws on a string or an object.
    const json& v = line.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(key, "a finite number", v);
    if (v.get<double>() < min) return Fail(key, "a number >= " + Shortest(min), v);
    if (v.get<double>() > max) return Fail(key, "a number <= " + Shortest(max), v);
    out = v.get<double>();
    return true;
  }
  // A number from `min` to `max` within the float range (which ToFloat checks and names readably).
  bool Float(std::string_view key, float& out, double min = -std::numeric_limits<double>::max(),
             double max = std::numeric_limits<double>::max()) {
    // The bounds are checked in double before narrowing, so a value outside them is reported with
    // its bound. 1e39 is a finite double and passes Number without bounds; the float range is left
    // to ToFloat.
    double d = 0.0;
    if (!Number(key, d, min, max)) return false;
    if (!engine::ToFloat(line.at(key), out)) return Fail(key, engine::kFloatRangeText, line.at(key));
    return true;
  }
  bool Text(std::string_view key, std::string& out) {
    const json& v = line.at(key);
    // The type is tested before get_ref, which throws when the value is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return Fail(key, "a non-empty string", v);
    out = v.get<std::string>();
    return true;
  }
  bool Point(std::string_view key, engine::Vec2& out) {
    const json& v = line.at(key);
    auto coordinate = [&v](const char* axis, float& c) { return v.contains(axis) && engine::ToFloat(v.at(axis), c); };
    // Exactly two members with both axes present rules out extra keys. When only y is bad, out.x
    // may already be written; that does no harm because a failed step is dropped.
    if (!v.is_object() || v.size() != 2 || !coordinate("x", out.x) || !coordinate("y", out.y)) {
      return Fail(key, "a point {\"x\": number, \"y\": number}", v);
    }
    return true;
  }
  bool Arg(std::string_view key, ScriptArg& out) {
    const json& v = line.at(key);
    // The order of the branches picks the type the game receives: 3 becomes an int and 3.0 a
    // float. 3000000000 is an integer beyond int's range, so it goes on to the float branch.
    if (v.is_boolean()) {
      out = v.get<bool>();
    } else if (v.is_number_integer() && v.get<double>() >= std::numeric_limits<int>::min() &&
               v.get<double>() <= std::numeric_limits<int>::max()) {
      // The limits were compared in double, which holds both int limits exactly, so this narrowing
      // cannot overflow.
      out = v.get<int>();
    } else if (float number = 0.0f; engine::ToFloat(v, number)) {
      out = number;
    } else if (v.is_number()) {
      // Only a number that ToFloat refused arrives here, so the message speaks of the range and
      // not of the type.
      return Fail(key, engine::kFloatRangeText, v);
    } else if (v.is_string()) {
      out = v.get<std::string>();
    } else if (v.is_object() && v.size() == 1 && v.contains("collider") && v.at("collider").is_string() &&
               !v.at("collider").get_ref<const std::string&>().empty()) {
      out = ColliderArg{v.at("collider").get<std::string>()};
    } else {
      return Fail(key, "a number, a string, a boolean or {\"collider\": PATH}", v);
    }
    return true;
  }
  bool Finger(std::string_view key, int& out) {
    const json& v = line.at(key);
    // 1.0 is refused, as it parses as a float. Comparing in double before get<int> matters:
    // 4294967297 would otherwise narrow to finger 1.
    if (!v.is_number_integer() || v.get<double>() < 1 || v.get<double>() > kMaxFinger) {
      return Fail(key, "a finger from 1 to " + std::to_string(kMaxFinger) + " (0 is the pointer)", v);
    }
    out = v.get<int>();
    return true;
  }
  bool Key(std::string_view key, GameKey& out) {
    const json& v = line.at(key);
    // A value that is not a string takes the same path as an unknown name, so both faults list the
    // valid keys.
    std::optional<GameKey> named = v.is_string() ? GameKeyFromName(v.get_ref<const std::string&>()) : std::nullopt;
    if (!named) return Fail(key, "one of " + std::string(GameKeyNames()), v);
    out = *named;
    return true;
  }
  bool Reachability(std::string_view key, platform::NetworkReachability& out) {
    using platform::NetworkReachability;
    const json& v = line.at(key);
    // A value that is not a string matches none of the three names and ends in the same message.
    // The view borrows the text held by the JSON line.
    std::string_view s = v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view{};
    if (s == "none") {
      out = NetworkReachability::NotReachable;
    } else if (s == "carrier") {
      out = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else if (s == "lan") {
      out = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else {
      return Fail(key, "\"none\", \"carrier\" or \"lan\"", v);
    }
    return true;
  }

private:
  // Returns false so that a reader can report and fail in one return statement.
  bool Fail(std::string_view key, std::string_view expected, const json& got) {
    error = "\"" + std::string(key) + "\": expected " + std::string(expected) + ", got " + engine::Describe(got);
    return false;
  }

  const json& line;
};

// Checks the keys of a line against its action and reads them into `step`; returns the fault.
std::string ReadStep(const json& object, ScriptStep& step) {
  // The checks run from the outside in: object, "t" and "do" present, known action, no foreign
  // keys, no missing keys, then the values. Contains and at are thus used only on an object that
  // has been checked.
  if (!object.is_object()) return std::string("expected a JSON object, got ") + KindName(object);
  if (!object.contains("t")) return "missing \"t\" (the game time of the step)";
  if (!object.contains("do")) return "missing \"do\" (the action)";
  const json& action = object.at("do");
  if (!action.is_string()) return std::string("\"do\": expected an action name, got ") + KindName(action);
  const std::string& actionName = action.get_ref<const std::string&>();
  const ActionSpec* spec = nullptr;
  for (const ActionSpec& a : kActions) {
    // The names in the table are unique, so going on after a match cannot change the result.
    if (a.name == actionName) spec = &a;
  }
  if (spec == nullptr) {
    std::string known;
    for (const ActionSpec& a : kActions) known += (known.empty() ? "" : ", ") + std::string(a.name);
    return "\"do\": unknown action \"" + actionName + "\" (known: " + known + ")";
  }
  for (const auto& [key, value] : object.items()) {
    // Without the test for an empty key, a JSON key "" would equal the table's blank slots and be
    // accepted. Foreign keys are looked for before missing ones, so a misspelt "pth" is reported
    // by its own name and not as a missing "path".
    bool known = !key.empty() && (key == "t" || key == "do" || key == spec->optional ||
                                  std::find(spec->required.begin(), spec->required.end(), key) != spec->required.end());
    if (!known) return "unknown key \"" + key + "\" for \"" + actionName + "\"";
  }
  for (std::string_view key : spec->required) {
    if (!key.empty() && !object.contains(key)) {
      return "missing \"" + std::string(key) + "\" for \"" + actionName + "\"";
    }
  }
  step.action = spec->action;
  LineReader r(object);
  // From here on `ok` short-circuits: after the first failure no further reader runs, so r.error
  // keeps the first bad field, starting with "t". A step that failed may be partly filled and must
  // not be used.
  bool ok = r.Number("t", step.t, 0.0);
  switch (spec->action) {
    case ScriptAction::Click:
    case ScriptAction::Press:
    case ScriptAction::Release:
    case ScriptAction::TapObject: ok = ok && r.Text("path", step.path); break;
    case ScriptAction::PointerDown:
    case ScriptAction::PointerMove:
    case ScriptAction::PointerUp:
    // Single-point actions store their x and y in `to`; `from` is used by Drag alone.
    case ScriptAction::Tap: ok = ok && r.Float("x", step.to.x) && r.Float("y", step.to.y); break;
    case ScriptAction::Drag:
      // A length of 0 is accepted, a negative one is not.
      ok = ok && r.Point("from", step.from) && r.Point("to", step.to) && r.Number("seconds", step.seconds, 0.0);
      break;
    case ScriptAction::DragObject:
      ok = ok && r.Text("path", step.path) && r.Point("to", step.to) && r.Number("seconds", step.seconds, 0.0);
      break;
    case ScriptAction::Call:
      // Without "arg" the step keeps std::monostate, which stands for a call without an argument.
      ok = ok && r.Text("path", step.path) && r.Text("component", step.component) && r.Text("method", step.name) &&
           (!r.Has("arg") || r.Arg("arg", step.arg));
      break;
    case ScriptAction::Message:
      ok = ok && r.Text("path", step.path) && r.Text("name", step.name) && (!r.Has("arg") || r.Arg("arg", step.arg));
      break;
    case ScriptAction::Reachability: ok = ok && r.Reachability("value", step.reachability); break;
    case ScriptAction::AdvanceClock:
      // This bounds a single jump; ParseScriptText bounds their sum.
      ok = ok && r.Number("seconds", step.seconds, -kMaxClockJumps, kMaxClockJumps);
      break;
    case ScriptAction::TimeScale: ok = ok && r.Float("value", step.value, 0.0, kMaxTimeScale); break;
    case ScriptAction::TouchDown:
    case ScriptAction::TouchMove:
    case ScriptAction::TouchUp:
      ok = ok && r.Finger("finger", step.finger) && r.Float("x", step.to.x) && r.Float("y", step.to.y);
      break;
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp: ok = ok && r.Key("key", step.key); break;
    case ScriptAction::Screen:
      // Sides are read as floats, so fractions pass; the lower bound of 1 keeps out empty and
      // negative screens.
      ok = ok && r.Float("width", step.size.x, 1.0, kMaxScreenSide) &&
           r.Float("height", step.size.y, 1.0, kMaxScreenSide);
      break;
  }
  return ok ? std::string() : r.error;
}

}  // namespace

// Visits `arg` with one overload for each alternative; a type added to ScriptArg needs one here
// and in ScriptLine's ToJson.
engine::MessageArg ScriptStep::MessageArgument(engine::Collider* collider) const {
  struct Convert {
    engine::Collider* collider;
    engine::MessageArg operator()(std::monostate) const { return {}; }
    engine::MessageArg operator()(int v) const { return v; }
    engine::MessageArg operator()(float v) const { return v; }
    engine::MessageArg operator()(bool v) const { return v; }
    // Passes a view into this step's string, so the step must stay alive and unchanged while the
    // message argument is in use.
    engine::MessageArg operator()(const std::string& v) const { return std::string_view(v); }
    // The path is not looked up here: the caller's pointer goes through as it is, null by default.
    engine::MessageArg operator()(const ColliderArg&) const { return collider; }
  };
  return std::visit(Convert{collider}, arg);
}

ScriptParse ParseScriptText(std::string_view text, std::string_view fileName) {
  ScriptParse result;
  int lineNumber = 0;
  double clockJumps = 0.0;  // [s], both ways
  size_t start = 0;
  // Text that ends in a newline yields no extra line, and empty text gives no steps and no error.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; `start` then becomes size + 1 and the loop ends.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so the numbers in messages match the file.
    ++lineNumber;
    // Including \r makes the blank lines of a file with CRLF endings count as blank; on other
    // lines JSON takes it as whitespace.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

    auto fail = [&](const std::string& what) {
      // Steps read so far are dropped, so a caller never gets part of a script along with an
      // error.
      result.steps.clear();
      result.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
      return result;
    };
    json object;
    if (std::string fault = engine::ParseJson(line, kLineNestingLimit, object); !fault.empty()) {
      return fail("not valid JSON: " + fault);
    }
    ScriptStep step;
    step.line = lineNumber;
    if (std::string fault = ReadStep(object, step); !fault.empty()) return fail(fault);
    if (step.action == ScriptAction::AdvanceClock) {
      // Adding sizes without their sign bounds the clock's distance from its start at every
      // moment, whatever order the steps end up in. A jump of 2000000000 s and one back add up to
      // 4000000000, over the limit of 3155760000, although they cancel out.
      clockJumps += std::fabs(step.seconds);
      if (clockJumps > kMaxClockJumps) {
        return fail("\"seconds\": the script's clock jumps add up to more than 100 years (" + Shortest(kMaxClockJumps) +
                    " s)");
      }
    }
    result.steps.push_back(std::move(step));
  }
  // Sorting waits until all lines are read, so a script may list its steps in any order while
  // faults are still found in file order. The sort must be stable, or a press and a release at the
  // same time could swap.
  std::stable_sort(result.steps.begin(), result.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.t < b.t; });
  return result;
}

std::string ScriptLine(const ScriptStep& step) {
  // The result is used without a check against end(), so it relies on the table having a row for
  // each action.
  const ActionSpec* spec =
      std::find_if(kActions.begin(), kActions.end(), [&step](const ActionSpec& a) { return a.action == step.action; });
  // Keys in the order a reader expects them; nlohmann's shortest round-trip numbers read back exactly.
  nlohmann::ordered_json line{{"t", step.t}, {"do", spec->name}};
  // Floats widen to double in JSON: 0.1f is written as 0.10000000149011612 and narrows back to the
  // same float.
  auto point = [](engine::Vec2 p) { return nlohmann::ordered_json{{"x", p.x}, {"y", p.y}}; };
  switch (step.action) {
    case ScriptAction::Click:
    case ScriptAction::Press:
    case ScriptAction::Release:
    case ScriptAction::TapObject: line["path"] = step.path; break;
    case ScriptAction::PointerDown:
    case ScriptAction::PointerMove:
    case ScriptAction::PointerUp:
    case ScriptAction::Tap:
      line["x"] = step.to.x;
      line["y"] = step.to.y;
      break;
    case ScriptAction::Drag:
      line["from"] = point(step.from);
      line["to"] = point(step.to);
      line["seconds"] = step.seconds;
      break;
    case ScriptAction::DragObject:
      line["path"] = step.path;
      line["to"] = point(step.to);
      line["seconds"] = step.seconds;
      break;
    case ScriptAction::Call:
      line["path"] = step.path;
      line["component"] = step.component;
      // The same field is written as "method" for a call and as "name" for a message, matching
      // what ReadStep reads.
      line["method"] = step.name;
      break;
    case ScriptAction::Message:
      line["path"] = step.path;
      line["name"] = step.name;
      break;
    case ScriptAction::Reachability:
      // Any value other than the two tested is written as "lan".
      line["value"] = step.reachability == platform::NetworkReachability::NotReachable                     ? "none"
                      : step.reachability == platform::NetworkReachability::ReachableViaCarrierDataNetwork ? "carrier"
                                                                                                           : "lan";
      break;
    case ScriptAction::AdvanceClock: line["seconds"] = step.seconds; break;
    case ScriptAction::TimeScale: line["value"] = step.value; break;
    case ScriptAction::TouchDown:
    case ScriptAction::TouchMove:
    case ScriptAction::TouchUp:
      line["finger"] = step.finger;
      line["x"] = step.to.x;
      line["y"] = step.to.y;
      break;
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp: line["key"] = GameKeyName(step.key); break;
    case ScriptAction::Screen:
      line["width"] = step.size.x;
      line["height"] = step.size.y;
      break;
  }
  if (step.action == ScriptAction::Call || step.action == ScriptAction::Message) {
    struct ToJson {
      // Needed because std::visit must cover each alternative; the test before the visit keeps it
      // from being reached.
      nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
      nlohmann::ordered_json operator()(int v) const { return v; }
      // A whole float is dumped with its fraction, 2.0f as 2.0, so Arg reads it back as a float
      // and not as an int.
      nlohmann::ordered_json operator()(float v) const { return v; }
      nlohmann::ordered_json operator()(bool v) const { return v; }
      nlohmann::ordered_json operator()(const std::string& v) const { return v; }
      nlohmann::ordered_json operator()(const ColliderArg& v) const { return {{"collider", v.path}}; }
    };
    // With no argument the key is left out and reads back as std::monostate; a null would not, as
    // Arg has no branch for it.
    if (!std::holds_alternative<std::monostate>(step.arg)) line["arg"] = std::visit(ToJson{}, step.arg);
  }
  // dump() without an indent puts everything on one line and escapes newlines inside strings, so a
  // step cannot spill over into a second line.
  return line.dump();
}

ScriptParse ParseScript(const std::filesystem::path& file) {
  // With the error code, is_directory does not throw; a path it cannot examine counts as no folder
  // and goes on to the open below.
  std::error_code ec;
  // A folder opens as a stream on Linux and reads as nothing: it is refused by name.
  const bool folder = std::filesystem::is_directory(file, ec);
  std::ifstream in;
  if (!folder) in.open(file, std::ios::binary);
  if (folder || !in.is_open()) {
    ScriptParse result;
    result.error = file.string() + (folder ? ": is a folder, not a script file" : ": cannot read the script");
    return result;
  }
  std::ostringstream text;
  // An empty file inserts nothing and only sets the fail state of `text`; str() is then empty and
  // parses to a script without steps.
  text << in.rdbuf();
  return ParseScriptText(text.str(), file.string());
}

}  // namespace app
