#include "app/analytics_file.h"

#include <cerrno>
#include <ctime>
#include <system_error>

namespace app {

AnalyticsFile::~AnalyticsFile() {
  if (file != nullptr) std::fclose(file);
}

bool AnalyticsFile::Open(const std::filesystem::path& path, std::string& error) {
  std::FILE* opened = std::fopen(path.c_str(), "a");
  if (opened == nullptr) {
    error = "cannot write the analytics log " + path.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  if (file != nullptr) std::fclose(file);
  file = opened;
  return true;
}

void AnalyticsFile::LogEvent(std::string_view name) {
  if (file == nullptr) return;
  std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::fprintf(file, "%s %.*s\n", stamp, static_cast<int>(name.size()), name.data());
  std::fflush(file);
}

}  // namespace app
