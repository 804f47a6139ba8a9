#pragma once
// No exception crosses the frame loop: a component whose callback, message or event handler
// throws is logged with what failed, and the loop goes on.
#include "engine/core/component.h"

namespace engine {

// Logs the exception being handled (call it only inside a catch), thrown by `what` of `c`.
void LogCallbackFailure(const Component& c, const char* what);

// Runs `fn`, a call into component `c`; a throw is logged and swallowed.
template <class Fn>
void Guarded(const Component& c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (...) {
    LogCallbackFailure(c, what);
  }
}

}  // namespace engine
