#pragma once
// Logging: info, warning and error lines to every registered sink (stderr by default).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Receives each line; the view is valid only during the call.
using LogSink = std::function<void(LogLevel level, std::string_view text)>;

class Log {
public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Adds a sink next to the others; returns an id for RemoveSink.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  // Turns the stderr sink on or off (tests and headless runs may silence it).
  static void SetStderr(bool enabled);
  static bool StderrEnabled();
};

const char* ToString(LogLevel level);

// Records every line written while it lives; for tests, and for the lines a run writes before
// its own sinks are in place.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool silenceStderr = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines; }
  int Count(LogLevel level) const;
  // Whether a line of that level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear() { lines.clear(); }

private:
  std::vector<Line> lines;
  int sinkId = 0;
  bool silenced = false;
};

}  // namespace engine
