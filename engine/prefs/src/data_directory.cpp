#include "engine/prefs/data_directory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

// The value of an environment variable, empty when unset.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A caller that takes the status reports it; for one that does not, the error is logged.
std::filesystem::path Fail(std::string detail, Status* status) {
  if (status == nullptr) {
    Log::Error(detail);
  } else {
    *status = Status::Failed(std::move(detail));
  }
  return {};
}

}  // namespace

std::filesystem::path DataDirectory(std::string_view overrideDir, Status* status) {
  std::filesystem::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) {
    dir = xdg / "kestrel";  // a relative value is invalid by the XDG rules and ignored
  } else if (std::filesystem::path home = Env("HOME"); home.is_absolute()) {
    dir = home / ".local" / "share" / "kestrel";
  } else if (!home.empty()) {
    // Relative to whatever folder the game was started from: not a home.
    return Fail("data directory: HOME (" + home.string() + ") is not an absolute path; pass --data-dir", status);
  } else {
    return Fail("data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir", status);
  }

  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error && !std::filesystem::is_directory(dir, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) return Fail("data directory " + dir.string() + ": " + error.message(), status);
  if (status != nullptr) *status = {};
  return dir;
}

}  // namespace engine
