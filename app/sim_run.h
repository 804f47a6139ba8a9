#pragma once
// The headless run of `kestrel sim` (and of `kestrel play` until the window exists).
#include <filesystem>
#include <ostream>
#include <string>

#include "app/command_line.h"

namespace app {

// Where a run finds its content and keeps its data.
struct RunEnvironment {
  std::filesystem::path contentRoot;
  std::string dataDir;  // --data-dir; empty: see playerRun
  // A sim keeps its data in a fresh temporary folder (without --data-dir) and starts its wall
  // clock on a fixed date, so runs repeat. The player's run (play) uses the player's data folder
  // and starts the clock now, so the player's time stamps keep their meaning.
  bool playerRun = false;
};

// Runs the game for `options.seconds` of game time in frames of 1/60 s real time and returns the
// exit status: 0 when the run went through (whatever the game logged), 1 when it could not be
// set up (content, data folder, output files), 2 for a bad script or start scene (nothing run).
int RunSim(const SimOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err);

}  // namespace app
