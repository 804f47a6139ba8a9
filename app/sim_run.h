#pragma once
// The headless run of `kestrel sim`: the game session (game_session.h) run frame after frame.
#include <ostream>

#include "app/command_line.h"
#include "app/game_session.h"

namespace app {

// Runs the game for `options.seconds` of game time in frames of 1/60 s real time and returns the
// exit status: 0 when the run went through (whatever the game logged), 1 when it could not be
// set up (content, data folder, output files), 2 for a bad script or start scene (nothing run).
int RunSim(const SimOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err);

}  // namespace app
