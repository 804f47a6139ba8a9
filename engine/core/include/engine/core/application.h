#pragma once
// The application's own state, as the platform reports it: whether it is paused (the window lost
// focus or was minimised; on a phone, the app went to the background). While paused the frame
// loop runs no game frames. Code that must act on it (ads, the energy timer) subscribes to
// `pauseChanged` in OnEnable and unsubscribes in OnDisable.
#include "engine/core/event.h"

namespace engine {

class Application {
public:
  // Raised with true when the application pauses and false when it resumes, once per change.
  static inline Event<bool> pauseChanged;

  static bool isPaused() { return paused; }
  // The platform layer (the window) reports a change; a repeat of the current state is ignored.
  static void SetPaused(bool value);

private:
  static inline bool paused = false;
};

}  // namespace engine
