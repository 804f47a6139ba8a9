#include "engine/base/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"

namespace engine::detail {

void FailedCheck(const char* file, int line, std::string_view message, bool abort) {
  // The build passes paths relative to its folder ("../../engine/core/src/world.cpp").
  std::string_view path = file;
  while (path.starts_with("../") || path.starts_with("./")) path.remove_prefix(path.find('/') + 1);
  const std::string text = std::string(path) + ":" + std::to_string(line) + ": " + std::string(message);
  Log::Error(text);
  if (!abort) return;
  // Straight to stderr when the usual sink is silenced (by a test's log capture, say).
  if (!Log::StderrEnabled()) std::fprintf(stderr, "%s\n", text.c_str());
  std::abort();
}

}  // namespace engine::detail
