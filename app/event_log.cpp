/*
 * Formats events as JSON lines and hands them to an observer. Write tells the observer first,
 * then, if a file is open, builds the whole line in one reused buffer and writes it in a single
 * call. Field texts are borrowed views, so they must stay alive until Write returns. Write does
 * not report failures itself; Flush does, and should be called regularly for that.
 */
#include "app/event_log.h"

#include <charconv>
#include <cmath>

#include "engine/core/time.h"

namespace app {
namespace {

// `format` carries an optional notation and precision. Without them to_chars picks the shortest
// digits that read back to the same value, whatever the locale.
template <class T, class... Format>
void AppendNumber(std::string& out, T value, Format... format) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

template <class T>
void AppendFloating(std::string& out, T value) {
  // JSON has no infinities or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  AppendNumber(out, value);
}

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

void EventValue::AppendJson(std::string& out) const {
  struct Append {
    std::string& out;
    void operator()(std::monostate) const { out += "null"; }
    void operator()(bool v) const { out += v ? "true" : "false"; }
    void operator()(int64_t v) const { AppendNumber(out, v); }
    // Float stays apart from double because widening first would print 0.8f as 0.800000011920929.
    void operator()(float v) const { AppendFloating(out, v); }
    void operator()(double v) const { AppendFloating(out, v); }
    void operator()(std::string_view v) const { AppendJsonString(out, v); }
  };
  std::visit(Append{out}, value);
}

std::string_view EventValue::Text() const {
  const auto* text = std::get_if<std::string_view>(&value);
  return text != nullptr ? *text : std::string_view{};
}

EventLog::EventLog(const engine::TimeState& timeState) : time(timeState) { line.reserve(512); }

bool EventLog::Open(const std::filesystem::path& path, std::string& error) {
  return file.Open(path, "w", "the event log", error);
}

void EventLog::Write(std::string_view type, std::initializer_list<EventField> fields) {
  // The list's array lives until the caller's full expression ends, so the span stays valid
  // throughout the call.
  Write(type, std::span<const EventField>(fields.begin(), fields.size()));
}

void EventLog::Write(std::string_view type, std::span<const EventField> fields) {
  // Comes before the file test so that the observer gets events even when no log file is open.
  if (observer != nullptr) observer->OnEvent(type, fields);
  if (file.get() == nullptr) return;
  line.clear();
  line += "{\"t\":";
  // Fixed notation with three decimals: 2.5 is written as 2.500.
  AppendNumber(line, time.time, std::chars_format::fixed, 3);
  line += ",\"type\":";
  AppendJsonString(line, type);
  for (const EventField& field : fields) {
    line += ',';
    AppendJsonString(line, field.name);
    line += ':';
    field.value.AppendJson(line);
  }
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), file.get());
}

bool EventLog::Flush() {
  std::FILE* out = file.get();
  if (out == nullptr) return true;
  // The stream's error flag stays set, so a write that failed earlier still shows here even if
  // this fflush succeeds.
  return std::fflush(out) == 0 && std::ferror(out) == 0;
}

}  // namespace app
