#pragma once
// The game pauses while its window is out of focus or minimised and resumes when it is back,
// through the application's pause notification (engine/core/application.h); the play loop runs
// no game frames while the application is paused.
#include <SDL.h>

namespace app {

class WindowFocus {
public:
  // Notes a window event of the game's window and tells the application whether it is paused.
  void Handle(const SDL_WindowEvent& event);

private:
  bool focused = true;  // a window that never hears of focus (no window manager) plays
  bool minimised = false;
};

}  // namespace app
