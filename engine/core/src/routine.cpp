/*
 * Logs an exception that escapes a routine and stops that routine alone.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine failed and was stopped: ") + e.what());
  } catch (...) {
    Log::Error("A routine failed and was stopped");
  }
  // Only marks it as stopping; the scheduler destroys the frame after resume() returns.
  RoutineScheduler::StopCurrent();
}

}  // namespace engine
