// Every shipped level, dumped at moments of its play, loads back to the state it was dumped from:
// load, dump, load gives the same dump. Placed soldiers and pool copies share names, and the
// level's scenes refer to each other, so this holds only with references that name one object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/kestrel_main.h"
#include "engine/base/log.h"
#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "tests/support/files.h"
#include "tests/support/same_json.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

namespace {

// "Mode:index" of every level in the shipped level table.
std::vector<std::string> ShippedLevels() {
  const auto gameplay =
      nlohmann::json::parse(testing_support::ReadText(testing_support::SourceTree() / "content/scenes/Gameplay.json"));
  std::vector<std::string> levels;
  for (const auto& object : gameplay["objects"]) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component["type"] != "LevelManager") continue;
      for (const auto& mode : component["fields"]["modesLevels"]) {
        for (size_t i = 0; i < mode["levels"].size(); ++i) {
          levels.push_back(mode["modeName"].get<std::string>() + ":" + std::to_string(i));
        }
      }
    }
  }
  return levels;
}

TEST(DumpRoundTripTest, EveryShippedLevelLoadsBackFromItsDumpAtAnyMomentOfPlay) {
  engine::LogCapture log;
  engine::TempDir dir;
  const std::filesystem::path content = testing_support::SourceTree() / "content";
  const std::vector<std::string> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 5u);
  const std::vector<std::string> moments{"0", "0.5", "2"};
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    std::vector<std::string> args{"kestrel", "sim", "--content", content.string(), "--level", level, "--seconds", "2"};
    for (const std::string& t : moments) {
      args.push_back("--dump-at");
      args.push_back(t + ":" + (dir.Path() / (t + ".json")).string());
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    ASSERT_EQ(app::RunKestrel(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();

    for (const std::string& t : moments) {
      SCOPED_TRACE("dumped at " + t + " s");
      const std::filesystem::path file = dir.Path() / (t + ".json");
      engine::ContentLibrary library(content);
      engine::World world;
      world.BeginBuild();  // left open: the objects never wake, so no game code changes them
      engine::ContentErrors errors;
      const bool loaded = engine::LoadDump(file, library, world, errors);
      ASSERT_TRUE(loaded) << errors.size() << " faults, the first: " << errors.front().ToString();
      testing_support::ExpectSameJson(nlohmann::json::parse(engine::DumpScenes(world, &library)),
                                      nlohmann::json::parse(testing_support::ReadText(file)));
    }
  }
}

}  // namespace
