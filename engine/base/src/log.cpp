/*
 * Writes log lines to stderr and to registered sinks, with one shared state for the process. The
 * level helpers all go through Write, which checks the stderr count and then calls the sinks in
 * the order they were added. LogCapture builds on the same calls, adding a sink for its lifetime.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  int stderrOff = 0;  // a count, so nested captures restore correctly
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.stderrOff == 0) {
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  }
  // A sink must not add or remove sinks during this loop, which would change the vector under it.
  for (const SinkEntry& entry : state.sinks) entry.sink(level, text);
}

int Log::AddSink(LogSink sink) {
  LogState& state = State();
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

bool Log::StderrEnabled() { return State().stderrOff == 0; }

void Log::SetStderr(bool enabled) {
  LogState& state = State();
  // Stops at zero, so a surplus enable has no effect on later disables.
  if (enabled && state.stderrOff > 0) --state.stderrOff;
  if (!enabled) ++state.stderrOff;
}

LogCapture::LogCapture(bool silenceStderr) : silenced(silenceStderr) {
  // The sink holds `this`, so the capture must stay at one address and remove the sink before it
  // dies.
  sinkId = Log::AddSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
  if (silenced) Log::SetStderr(false);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId);
  if (silenced) Log::SetStderr(true);
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& line : lines) n += line.level == level ? 1 : 0;
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Line& line : lines) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
