#pragma once
// `kestrel play`: the game session in a window, paced at 60 game frames a second, drawn by the
// OpenGL renderer, played with mouse, keyboard, touch and game controller. Without a display it
// says so in one line and returns 1.
#include <ostream>

#include "app/command_line.h"
#include "app/game_session.h"

namespace app {

int RunPlay(const PlayOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err);

}  // namespace app
