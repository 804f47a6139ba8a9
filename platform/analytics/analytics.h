#pragma once
// Our stand-in for the analytics SDK: events by name, without parameters, handed to a sink.
// Headless runs write them to the event log; tests record them.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsSink {
public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(std::string_view name) = 0;
};

// Keeps every event name in order; for tests.
class RecordingAnalytics : public AnalyticsSink {
public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  std::vector<std::string> events;
};

class Analytics {
public:
  // Sends an event to the current sink (none: the event is dropped).
  static void LogEvent(std::string_view name);
  // Not owned; nullptr drops events.
  static void SetSink(AnalyticsSink* sink);
};

}  // namespace platform
