#pragma once
// The analytics log in the data directory (analytics.log): one line per event, appended, as
// "<UTC wall-clock time, ISO 8601> <event name>". It is what the desktop build has in place of
// an analytics service.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/output_file.h"
#include "engine/core/time.h"
#include "platform/analytics/analytics.h"

namespace app {

class AnalyticsFile : public platform::AnalyticsSink {
public:
  // Stamps lines with `clock`, which must outlive this.
  explicit AnalyticsFile(const engine::WallClock& wallClock) : clock(wallClock) {}
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;

  // Appends to `path` from now on; false with `error` set when it cannot be opened.
  bool Open(const std::filesystem::path& path, std::string& error);
  void LogEvent(std::string_view name) override;

private:
  const engine::WallClock& clock;
  OutputFile file;
};

}  // namespace app
