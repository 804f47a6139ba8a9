/*
 * Folds focus and minimising into one pause state: a window restored without focus stays paused
 * until the focus comes too. Events of other kinds return early and leave the pause state alone.
 */
#include "app/window/window_focus.h"

#include "engine/core/application.h"

namespace app {

void WindowFocus::Handle(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
    default: return;
  }
  engine::Application::SetPaused(!focused || minimised);
}

}  // namespace app
