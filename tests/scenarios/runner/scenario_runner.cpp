// Runs one scripted whole-game scenario: `kestrel sim` with the scenario's arguments and an
// event log, then checks the log. Usage: scenario_runner KESTREL SCENARIO.json
//
// A scenario file:
//   {"args": ["--level", "Drone:0", "--seconds", "5"],     kestrel sim arguments; "{tmp}" is
//                                                          replaced by a fresh scratch folder
//    "expect": [{"type": "scene_loaded", "name": "Gameplay"}, ...],
//                                  each must match a later event than the one before, all given
//                                  fields equal; {"sameFrame": [...]} matches its patterns in
//                                  any order within one frame (scenario_expect.h)
//    "forbid": [{"type": "log", "level": "error"}],        optional: no event may match
//    "status": 0,                                          optional: the exit status (default 0)
//    "files": ["{tmp}/state.json"],                        optional: must exist and hold JSON
//    "stdout": ["wins: 1, fails: 1"],                      optional: lines the standard output
//                                                          must hold, in this order
//    "deterministic": true}                                optional: a second run must write
//                                                          the very same log and files
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario_expect.h"

extern char** environ;

namespace {

using nlohmann::json;

constexpr size_t kLinesShown = 60;

struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-scenario-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "scenario_runner: cannot make a scratch folder: " << std::strerror(errno) << '\n';
      std::exit(1);
    }
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Substitute(std::string text, const std::string& tmp) {
  for (size_t at = text.find("{tmp}"); at != std::string::npos; at = text.find("{tmp}", at + tmp.size())) {
    text.replace(at, 5, tmp);
  }
  return text;
}

// Runs the command with its standard output going to `outputFile` and returns its exit status
// (-1 when it could not run or was killed).
int Run(const std::vector<std::string>& command, const std::string& outputFile) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) {
    std::cerr << "scenario_runner: cannot run " << command[0] << ": " << std::strerror(e) << '\n';
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string Quoted(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& a : command) line += (line.empty() ? "" : " ") + a;
  return line;
}

void ShowLog(const std::vector<std::string>& lines) {
  size_t first = lines.size() > kLinesShown ? lines.size() - kLinesShown : 0;
  std::cerr << "event log (" << lines.size() << " events" << (first > 0 ? ", the last shown" : "") << "):\n";
  for (size_t i = first; i < lines.size(); ++i) std::cerr << "  " << i + 1 << ": " << lines[i] << '\n';
}

// The first line where two texts differ, both versions ("(end)" where one has no more lines).
std::string FirstDifference(const std::string& first, const std::string& second) {
  std::istringstream a(first), b(second);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool hasA = static_cast<bool>(std::getline(a, la));
    const bool hasB = static_cast<bool>(std::getline(b, lb));
    if (!hasA && !hasB) return "  (none)\n";
    if (hasA != hasB || la != lb) {
      return "  line " + std::to_string(n) + ", first run:  " + (hasA ? la : "(end)") + "\n  line " +
             std::to_string(n) + ", second run: " + (hasB ? lb : "(end)") + "\n";
    }
  }
}

// The scenario's checks of one run's log and standard output; prints each failure.
bool Check(const json& scenario, const std::vector<json>& events, const std::string& output) {
  bool ok = true;
  std::istringstream outputLines(output);
  std::string line;
  for (const json& expected : scenario.value("stdout", json::array())) {
    const std::string wanted = expected.get<std::string>();
    bool found = false;
    while (!found && std::getline(outputLines, line)) found = line == wanted;
    if (!found) {
      std::cerr << "FAIL: the standard output has no line \"" << wanted << "\" (in order); it was:\n" << output;
      ok = false;
      break;
    }
  }
  if (const std::optional<std::string> unmet =
          scenario_expect::UnmetExpectation(scenario.value("expect", json::array()), events)) {
    std::cerr << "FAIL: " << *unmet << '\n';
    ok = false;
  }
  for (const json& pattern : scenario.value("forbid", json::array())) {
    for (size_t i = 0; i < events.size(); ++i) {
      if (scenario_expect::Matches(events[i], pattern)) {
        std::cerr << "FAIL: event " << i + 1 << " " << events[i].dump() << " matches forbidden " << pattern.dump()
                  << '\n';
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace

int RunScenario(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: scenario_runner KESTREL SCENARIO.json\n";
    return 2;
  }
  const std::string kestrel = argv[1];
  const std::filesystem::path scenarioFile = argv[2];
  std::optional<std::string> text = ReadFile(scenarioFile);
  json scenario = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
  if (scenario.is_discarded() || !scenario.is_object() || !scenario.contains("args") || !scenario["args"].is_array()) {
    std::cerr << scenarioFile.string() << ": not a scenario (a JSON object with an \"args\" list)\n";
    return 2;
  }

  ScratchFolder tmp;
  const std::string eventsFile = (tmp.path / "events.jsonl").string();
  const std::string outputFile = (tmp.path / "stdout.txt").string();
  std::vector<std::string> command{kestrel, "sim"};
  for (const json& a : scenario["args"])
    command.push_back(Substitute(a.is_string() ? a.get<std::string>() : a.dump(), tmp.path.string()));
  command.insert(command.end(), {"--events", eventsFile});

  auto runOnce = [&](std::string& log) {
    std::cerr << "running: " << Quoted(command) << '\n';
    int status = Run(command, outputFile);
    log = ReadFile(eventsFile).value_or("");
    return status;
  };
  std::string log;
  const int status = runOnce(log);
  std::vector<json> events;
  std::vector<std::string> rawLines;
  std::istringstream lines(log);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    json event = json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("t") || !event.contains("type")) {
      std::cerr << "FAIL: event log line " << lineNumber << " is not an event: " << line << '\n';
      return 1;
    }
    events.push_back(std::move(event));
    rawLines.push_back(line);
  }

  bool ok = true;
  const int expectedStatus = scenario.value("status", 0);
  if (status != expectedStatus) {
    std::cerr << "FAIL: exit status " << status << ", expected " << expectedStatus << '\n';
    ok = false;
  }
  ok = Check(scenario, events, ReadFile(outputFile).value_or("")) && ok;
  std::vector<std::string> files;
  for (const json& f : scenario.value("files", json::array()))
    files.push_back(Substitute(f.get<std::string>(), tmp.path.string()));
  std::vector<std::string> contents;
  for (const std::string& file : files) {
    std::optional<std::string> content = ReadFile(file);
    if (!content || json::parse(*content, nullptr, false).is_discarded()) {
      std::cerr << "FAIL: " << file << (content ? " does not hold JSON\n" : " was not written\n");
      ok = false;
    }
    contents.push_back(content.value_or(""));
  }
  if (ok && scenario.value("deterministic", false)) {
    std::string again;
    runOnce(again);
    if (again != log) {
      std::cerr << "FAIL: the second run wrote another event log; first difference:\n" << FirstDifference(log, again);
      ok = false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
      std::string second = ReadFile(files[i]).value_or("");
      if (second != contents[i]) {
        std::cerr << "FAIL: the second run wrote another " << files[i] << "; first difference:\n"
                  << FirstDifference(contents[i], second);
        ok = false;
      }
    }
  }
  if (!ok) ShowLog(rawLines);
  return ok ? 0 : 1;
}

// A malformed scenario (a value of the wrong type, a folder that cannot be made) is a failed test,
// not an abort.
int main(int argc, char** argv) {
  try {
    return RunScenario(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "scenario_runner: " << e.what() << '\n';
    return 2;
  }
}
