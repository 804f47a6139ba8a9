/*
 * Stamps each event in UTC and flushes it at once; events are dropped while no file is open.
 */
#include "app/analytics_file.h"

#include <ctime>

namespace app {

bool AnalyticsFile::Open(const std::filesystem::path& path, std::string& error) {
  return file.Open(path, "a", "the analytics log", error);
}

void AnalyticsFile::LogEvent(std::string_view name) {
  std::FILE* out = file.get();
  if (out == nullptr) return;
  std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The precision bounds the read, since a string_view need not end in a null.
  std::fprintf(out, "%s %.*s\n", stamp, static_cast<int>(name.size()), name.data());
  std::fflush(out);
}

}  // namespace app
