// The game keys on the shipped Drone level: they press its buttons, whose listeners pick the
// weapon and switch the thermal view, as a player's taps do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/kestrel_main.h"
#include "engine/base/log.h"
#include "tests/support/files.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

namespace {

// The fields of the first component of `type` in a dump of all scenes.
nlohmann::json FieldsOf(const nlohmann::json& dump, std::string_view type) {
  // Stays null when no component matches. Indexing that null result gives null again, so a missing
  // component shows up as a failed comparison and not as an exception.
  nlohmann::json found;
  // A lambda cannot name itself, so it is passed in as `self`. The explicit void return type is
  // needed because the recursive call is compiled before a return type could be deduced.
  auto walk = [&](auto& self, const nlohmann::json& object) -> void {
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
      // The null test keeps the first match, a parent being looked at before its children. A match
      // without "fields" yields an empty object, which is not null, so later components do not
      // replace it.
      if (found.is_null() && c.value("type", "") == type) found = c.value("fields", nlohmann::json::object());
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) self(self, child);
  };
  for (const nlohmann::json& scene : dump["scenes"]) {
    for (const nlohmann::json& root : scene["objects"]) walk(walk, root);
  }
  return found;
}

TEST(GameKeysLevelTest, KeysPickTheWeaponAndSwitchTheThermalViewThroughTheLevelsButtons) {
  engine::LogCapture log;
  engine::TempDir dir;
  // Keys and dumps alternate: the cutscene is skipped at 0.6 and the state dumped at 0.9, keys 3
  // and T go down at 1 with a dump at 1.2, and key 1 goes down at 1.5 with a dump at 1.7. T and 1
  // are not released, so the press alone has to act.
  testing_support::WriteText(
      dir / "keys.jsonl",
      R"({"t": 0.6, "do": "call", "path": "LevelController", "component": "LevelController", "method": "SkipCutScene"}
{"t": 1, "do": "key_down", "key": "3"}
{"t": 1, "do": "key_up", "key": "3"}
{"t": 1, "do": "key_down", "key": "T"}
{"t": 1.5, "do": "key_down", "key": "1"}
)");
  const std::string content = (testing_support::SourceTree() / "content").string();
  const std::string script = (dir / "keys.jsonl").string();
  // A --dump-at value is the game time, a colon and the file to write.
  const std::string before = "0.9:" + (dir / "before.json").string();
  const std::string homing = "1.2:" + (dir / "homing.json").string();
  const std::string gun = "1.7:" + (dir / "gun.json").string();
  // The array holds pointers into the strings above, so those must be named variables that outlive
  // the call; c_str() of a temporary would dangle.
  const char* argv[] = {
      "kestrel",  "sim",          "--content", content.c_str(), "--level",   "Drone:0",      "--seconds", "2",
      "--script", script.c_str(), "--dump-at", before.c_str(),  "--dump-at", homing.c_str(), "--dump-at", gun.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunKestrel(static_cast<int>(std::size(argv)), argv, out, err), 0) << err.str();
  auto read = [&dir](const char* name) { return nlohmann::json::parse(testing_support::ReadText(dir / name)); };

  const nlohmann::json start = read("before.json");
  // The baseline: the weapon starts as neither of the two picked later, so both later values must
  // come from the keys.
  EXPECT_EQ(FieldsOf(start, "AirsStrikeWeaponsController")["currentWeapon"], "OneTapMissile");
  EXPECT_EQ(FieldsOf(start, "InputController")["isFlirEffect"], true);
  const nlohmann::json after = read("homing.json");
  EXPECT_EQ(FieldsOf(after, "AirsStrikeWeaponsController")["currentWeapon"], "HomingMissile");
  EXPECT_EQ(FieldsOf(after, "InputController")["isFlirEffect"], false);
  EXPECT_EQ(FieldsOf(read("gun.json"), "AirsStrikeWeaponsController")["currentWeapon"], "MachineGun");
  // The capture was made before the run, so an error logged at any point of it fails the test,
  // even if the weapons came out right.
  for (const engine::LogCapture::Line& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
