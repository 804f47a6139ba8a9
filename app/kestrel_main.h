#pragma once
// The kestrel command: parses its arguments and runs play, sim or validate.
#include <ostream>

#include "app/command_line.h"
#include "app/game_session.h"

namespace app {

// The window's run of the game (app/window), handed in by main so the rest of the command builds
// and tests without a window. Returns the exit status.
using PlayFunction = int (*)(const PlayOptions& options, const RunEnvironment& environment, std::ostream& out,
                             std::ostream& err);

// Returns the process exit status: 0 ok, 1 the run or check failed (or play without `play`),
// 2 wrong arguments.
int RunKestrel(int argc, const char* const* argv, std::ostream& out, std::ostream& err, PlayFunction play = nullptr);

}  // namespace app
