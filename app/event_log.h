#pragma once
// The event log of a headless run: JSON lines, one event each, stamped with the game time.
//
//   {"t":2.517,"type":"status","status":"PAUSED"}
//
// Recorders call Write with the event's type and its fields in the order they should appear.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/output_file.h"

namespace engine {
struct TimeState;
}

namespace app {

// One field value of an event: null, a boolean, a number or a text (borrowed for the call).
class EventValue {
public:
  EventValue() = default;  // null
  EventValue(bool v) : value(v) {}
  EventValue(int v) : value(static_cast<int64_t>(v)) {}
  EventValue(int64_t v) : value(v) {}
  EventValue(float v) : value(v) {}
  EventValue(double v) : value(v) {}
  EventValue(std::string_view v) : value(v) {}
  EventValue(const char* v) : value(std::string_view(v)) {}
  EventValue(const std::string& v) : value(std::string_view(v)) {}

  // Appends the value as JSON; floats in their shortest form, so 0.8f reads 0.8.
  void AppendJson(std::string& out) const;
  // The text, or empty when the value is not one.
  std::string_view Text() const;

private:
  std::variant<std::monostate, bool, int64_t, float, double, std::string_view> value;
};

struct EventField {
  std::string_view name;
  EventValue value;
};

// Something that wants every event as it is written (the run summary).
class EventObserver {
public:
  virtual ~EventObserver() = default;
  virtual void OnEvent(std::string_view type, std::span<const EventField> fields) = 0;
};

class EventLog {
public:
  // Stamps events with `time.time` (game time); `time` must outlive the log.
  explicit EventLog(const engine::TimeState& time);
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Writes lines to `path` (created or truncated) from now on; false with `error` set when the
  // file cannot be opened.
  bool Open(const std::filesystem::path& path, std::string& error);
  // Not owned; nullptr for none.
  void SetObserver(EventObserver* eventObserver) { observer = eventObserver; }

  // Records one event: {"t": game time to 3 decimals, "type": type, then the fields}.
  void Write(std::string_view type, std::initializer_list<EventField> fields = {});
  void Write(std::string_view type, std::span<const EventField> fields);
  // Hands written lines to the file system (once a frame, so a crash loses at most one frame);
  // false once any write to the file has failed.
  bool Flush();

private:
  const engine::TimeState& time;
  OutputFile file;
  EventObserver* observer = nullptr;
  std::string line;  // reused, so a steady frame's events allocate nothing
};

}  // namespace app
