// Cold start of the game window: `kestrel play --level Drone:0` from launch to its first drawn
// frame (and out again: it plays one frame), against a program that only opens an SDL window
// with an OpenGL context and swaps once. Each iteration is a fresh process. Needs a display:
//   xvfb-run -a taskset -c 3 build/default/bench/bench_cold_start_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

// Runs the command to its end; false when it could not be started or failed.
bool RunProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& command) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  for (auto _ : state) {
    if (!RunProcess(command)) {
      state.SkipWithError(("failed: " + command[0]).c_str());
      return;
    }
  }
}

void BM_EmptyGlWindow(benchmark::State& state) { Measure(state, {KESTREL_EMPTY_GL_WINDOW}); }
BENCHMARK(BM_EmptyGlWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_KestrelPlayFirstFrame(benchmark::State& state) {
  engine::TempDir data;
  const std::string content = (testing_support::SourceTree() / "content").string();
  Measure(state, {KESTREL_EXECUTABLE, "play", "--level", "Drone:0", "--seconds", "0.0166667", "--content", content,
                  "--data-dir", data.Path().string()});
}
BENCHMARK(BM_KestrelPlayFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
