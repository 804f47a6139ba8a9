/*
 * Lets a test use kestrel as a command line would. The constructor fills a temporary folder with
 * content, a test changes it through Write, Run hands its arguments to app::RunKestrel, and Read
 * fetches the files a run leaves. Write and Read take names relative to the folder, whereas
 * arguments of a run need the full name that Path gives.
 */
#pragma once
// Runs the kestrel command in-process on a small content root of its own: the full build order,
// a gameplay scene holding the play flow's controller and a level table with one Story and one
// Drone level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/kestrel_main.h"
#include "engine/base/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace app_test {

class KestrelRunFixture : public ::testing::Test {
protected:
  KestrelRunFixture() {
    std::filesystem::create_directories(dir / "content" / "scenes");
    // The two adjacent literals are joined into one JSON text by the compiler.
    Write("content/build.json",
          R"({"scenes": ["Splash", "Mainmenu", "Gameplay", "TankController", "ArtilleryController",)"
          R"( "DroneController", "TruckController"]})");
    for (const char* scene :
         {"Splash", "Mainmenu", "TankController", "ArtilleryController", "DroneController", "TruckController"}) {
      Write("content/scenes/" + std::string(scene) + ".json", R"({"objects": []})");
    }
    // Tank and Artillery have no levels but must keep their places: Drone has to stay fourth for
    // its events to be named Mode_4.
    Write("content/scenes/Gameplay.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameController"}]},
      {"name": "LevelManager", "components": [{"type": "LevelManager", "fields": {"modesLevels": [
        {"modeName": "Story", "levels": [{"levelScene": "DroneController"}]}, {"modeName": "Tank"},
        {"modeName": "Artillery"},
        {"modeName": "Drone", "levels": [{"levelScene": "DroneController"}]}]}}]}]})");
  }

  void Write(const std::string& relative, const std::string& text) { testing_support::WriteText(dir / relative, text); }
  std::string Read(const std::string& relative) { return testing_support::ReadText(dir / relative); }

  int Run(const std::vector<std::string>& args, app::PlayFunction play = nullptr) {
    // The pointers refer to the strings in `args`, which outlive the call. The program name comes
    // first, as in a real argv, so the command is at index 1.
    std::vector<const char*> argv{"kestrel"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    // Empties what an earlier Run left, so a test that runs several commands does not match old
    // output.
    out.str("");
    err.str("");
    return app::RunKestrel(static_cast<int>(argv.size()), argv.data(), out, err, play);
  }
  std::string Path(const char* relative) const { return (dir / relative).string(); }

  engine::LogCapture log;
  engine::TempDir dir;
  std::ostringstream out, err;
};

}  // namespace app_test
