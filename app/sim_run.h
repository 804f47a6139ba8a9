#pragma once
// The headless run of `kestrel sim` (and of `kestrel play` until the window exists).
#include <filesystem>
#include <ostream>
#include <string>

#include "app/command_line.h"

namespace app {

// Where a run keeps and finds its files.
struct RunPlaces {
  std::filesystem::path contentRoot;
  std::string dataDir;         // --data-dir; empty: see temporaryData
  bool temporaryData = true;   // without --data-dir: a fresh temporary folder (sim), else the player's
};

// Runs the game for `options.seconds` of game time in frames of 1/60 s real time and returns the
// exit status: 0 when the run went through (whatever the game logged), 1 when it could not be
// set up (content, data folder, output files), 2 for a bad script or start scene (nothing run).
int RunSim(const SimOptions& options, const RunPlaces& places, std::ostream& out, std::ostream& err);

}  // namespace app
