/*
 * Handlers of pauseChanged already read the new value, and repeats raise nothing.
 */
#include "engine/core/application.h"

namespace engine {

void Application::SetPaused(bool value) {
  if (value == paused) return;
  paused = value;
  pauseChanged.Raise(value);
}

}  // namespace engine
