/*
 * Logs an exception that escaped a component's callback.
 */
#include "engine/core/callback_guard.h"

#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {

void LogCallbackFailure(const Component& c, const char* what) {
  std::string line = std::string(what) + " of " + std::string(c.Type().name) + " on " + c.gameObject().name + " failed";
  try {
    // Rethrows the exception being handled to read its text, so call this only from a catch block;
    // elsewhere it ends the program.
    throw;
  } catch (const std::exception& e) {
    line += std::string(": ") + e.what();
  } catch (...) {}
  Log::Error(line);
}

}  // namespace engine
