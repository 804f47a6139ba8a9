#pragma once
// The arguments of the kestrel command: play (the default), sim and validate.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/modes.h"

namespace app {

// The longest game time a run may last, and the latest a dump may be asked for [s]: 30 days.
inline constexpr double kMaxGameSeconds = 30.0 * 24 * 3600;

// --level MODE:INDEX: a mode by its member name and a 0-based level index.
struct LevelChoice {
  game::Modes mode = game::Modes::Story;
  int index = 0;
};

// --dump-at T:FILE: the scene state at game time `time` [s] goes to `file`.
struct DumpRequest {
  double time = 0.0;
  std::filesystem::path file;
};

struct SimOptions {
  std::optional<LevelChoice> level;  // when set, the run starts in Gameplay with this level
  std::string startScene = "Splash";
  double seconds = 10.0;  // game time to run [s]
  uint64_t seed = 1;
  std::filesystem::path script;  // empty: none
  std::filesystem::path events;  // empty: none
  std::vector<DumpRequest> dumps;
  bool summary = false;
  bool autoplay = false;       // the autoplayer plays the level through the player's inputs
  bool bakeNavMeshes = false;  // sim only: meshes built in the run are filed in the content
};

// --screenshot-at T:FILE.png: what the window shows at game time `time` [s] goes to `file`.
struct ScreenshotRequest {
  double time = 0.0;
  std::filesystem::path file;
};

// The window's run: a session like a sim's (its seconds: until the window closes, at most
// kMaxGameSeconds), with the window's own options.
struct PlayOptions {
  SimOptions run;
  std::filesystem::path record;  // --record: the player's input as a script; empty: none
  std::vector<ScreenshotRequest> screenshots;
  std::optional<float> renderScale;  // --render-scale, in (0, 1]; unset: the stored one
};

enum class Command { Play, Sim, Validate };

struct CommandLine {
  Command command = Command::Play;
  std::string dataDir;     // --data-dir; empty: the default for the command
  std::string contentDir;  // --content; empty: found next to the executable or the current folder
  SimOptions sim;
  PlayOptions play;
  std::string validateDir;  // validate's DIR; empty: the content root
};

// The parsed command, or the exit status to leave with at once: 0 after --help, 2 after a
// wrong argument (with the fault and a usage line on `err`).
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  int exitStatus = 0;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// "Drone:0" -> {Drone, 0}; nullopt with `error` set otherwise.
std::optional<LevelChoice> ParseLevelChoice(std::string_view text, std::string& error);
// "2.5:state.json" -> {2.5, "state.json"}; nullopt with `error` set otherwise.
std::optional<DumpRequest> ParseDumpRequest(std::string_view text, std::string& error);
// "2.5:start.png" -> {2.5, "start.png"}; the file must end in .png.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error);

}  // namespace app
