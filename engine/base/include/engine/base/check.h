#pragma once
// Programmer errors: a call that breaks an engine rule and must be fixed where it is made, not a
// failure of the world outside (a file, a database, bad content: those are Status values). The
// message names the call and says what to do instead.
//
//   KESTREL_FAIL_IF(buildDepth == 0, "World::EndBuild without BeginBuild; pair every EndBuild with one");
//
// A failed check logs "file:line: message" as an error. Debug builds then abort, so the fault is
// found where it happens; release builds keep the check (it is one comparison) and return from
// the function, as the engine did before the check. KESTREL_FAIL_IF_V returns `value`;
// KESTREL_FATAL_IF aborts in every build, for calls that cannot go on.
#include <string_view>

namespace engine::detail {

#ifdef NDEBUG
inline constexpr bool kFailedChecksAbort = false;
#else
inline constexpr bool kFailedChecksAbort = true;
#endif

// Logs the failure; aborts when `abort` is set.
void FailedCheck(const char* file, int line, std::string_view message, bool abort);

}  // namespace engine::detail

#define KESTREL_FAIL_IF(condition, message)                                                             \
  do {                                                                                                  \
    if (condition) [[unlikely]] {                                                                       \
      ::engine::detail::FailedCheck(__FILE__, __LINE__, message, ::engine::detail::kFailedChecksAbort); \
      return;                                                                                           \
    }                                                                                                   \
  } while (false)

#define KESTREL_FAIL_IF_V(condition, value, message)                                                    \
  do {                                                                                                  \
    if (condition) [[unlikely]] {                                                                       \
      ::engine::detail::FailedCheck(__FILE__, __LINE__, message, ::engine::detail::kFailedChecksAbort); \
      return value;                                                                                     \
    }                                                                                                   \
  } while (false)

#define KESTREL_FATAL_IF(condition, message)                            \
  do {                                                                  \
    if (condition) [[unlikely]] {                                       \
      ::engine::detail::FailedCheck(__FILE__, __LINE__, message, true); \
    }                                                                   \
  } while (false)
