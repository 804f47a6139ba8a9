// The autoplayer playing a drone level headless, as `kestrel sim --level Drone:N --autoplay` runs
// it: the game's content with every system a level runs on, the event system and the script
// player the autoplayer plays through. BM_AutoplayedLevel measures whole runs from the level's
// load to its win (or 10 minutes of game time) and reports the frames, the frames per second,
// the game time and kills to the win, and the peak resident memory of the process so far; the
// rate is of real time, as the navigation mesh is built on worker threads.
// BM_LookAtScreen measures the autoplayer's look at the screen alone, in the first wave's fight:
// a frame's look on average (what was found at the last glance read again, with a glance every
// tenth frame), and a whole look that finds everything afresh.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/autoplayer.h"
#include "app/game_input.h"
#include "app/screen_view.h"
#include "app/script_player.h"
#include "bench/support/drone_level.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "game/core/enemy_manager.h"
#include "game/core/game_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // [s] the game's frame
constexpr double kLongestRun = 600.0;  // [s] of game time
constexpr uint64_t kSeed = 1;

// A drone level loaded as the sim loads it, with the autoplayer at the controls.
class AutoplayedLevel {
public:
  explicit AutoplayedLevel(int level) : drone(level) {
    events.SetScreenSize(kScreen);
    won = game::GameController::gameWon.Subscribe([this] { over = true; });
    lost = game::GameController::gameFailed.Subscribe([this] { over = true; });
    killed = game::EnemyManager::killReported.Subscribe([this](const engine::GameObject*, int, bool) { ++kills; });
  }
  ~AutoplayedLevel() {
    game::GameController::gameWon.Unsubscribe(won);
    game::GameController::gameFailed.Unsubscribe(lost);
    game::EnemyManager::killReported.Unsubscribe(killed);
  }

  bool Loaded() const { return drone.Loaded(); }
  void Frame() {
    script.BeginFrame();
    player.BeginFrame();
    world.Frame(kFrame);
    ++frames;
  }
  // Frames until the level is won or lost, or the longest run is over.
  void Play() {
    while (!over && world.time.time < kLongestRun) Frame();
  }
  // Frames until the first wave's soldiers show.
  bool PlayUntilEnemiesShow() {
    while (world.time.time < kLongestRun) {
      Frame();
      if (!app::LookAtScreen(world, kScreen).units.empty()) return true;
    }
    return false;
  }
  // A frame's look through the watch, or a whole look that finds everything afresh.
  app::ScreenView Look(bool afresh) { return afresh ? app::LookAtScreen(world, kScreen) : watch.Look(world, kScreen); }
  double GameTime() const { return world.time.time; }

  int frames = 0;
  int kills = 0;
  bool over = false;  // won or lost

private:
  static constexpr engine::Vec2 kScreen = bench_support::DroneLevel::kScreen;

  // The game's random numbers are seeded before the level loads, as the sim seeds them.
  struct Seeded {
    Seeded() { engine::Random::Global().Seed(kSeed); }
  } seeded;
  bench_support::DroneLevel drone;
  engine::World& world = drone.world;
  engine::ManualWallClock clock{engine::WallClock::TimePoint{}};  // what scripts would move
  engine::EventSystem events{world};
  app::GameInput gameInput{drone.input.Feed(), events};
  app::ScriptPlayer script{{}, world, clock, gameInput, events};
  app::Autoplayer player{kSeed, world, script, kScreen};
  app::ScreenWatch watch;
  engine::SubscriptionId won, lost, killed;
};

double PeakMemoryMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

void BM_AutoplayedLevel(benchmark::State& state) {
  int frames = 0;
  AutoplayedLevel* last = nullptr;
  std::unique_ptr<AutoplayedLevel> run;
  for (auto _ : state) {
    run = std::make_unique<AutoplayedLevel>(static_cast<int>(state.range(0)));
    if (!run->Loaded()) {
      state.SkipWithError("the level did not load");
      return;
    }
    run->Play();
    frames += run->frames;
    last = run.get();
  }
  if (last == nullptr) return;
  state.counters["frames"] = last->frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["game_s"] = last->GameTime();
  state.counters["kills"] = last->kills;
  state.counters["won"] = last->over ? 1 : 0;
  state.counters["peak_MB"] = PeakMemoryMegabytes();
}
// Arg: the drone level's index.
BENCHMARK(BM_AutoplayedLevel)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LookAtScreen(benchmark::State& state) {
  AutoplayedLevel level(0);
  if (!level.Loaded() || !level.PlayUntilEnemiesShow()) {
    state.SkipWithError("no enemy showed in the drone level");
    return;
  }
  size_t units = 0;
  for (auto _ : state) {
    app::ScreenView view = level.Look(state.range(0) == 1);
    units = view.units.size();
    benchmark::DoNotOptimize(view);
  }
  state.counters["units"] = static_cast<double>(units);
}
// Arg 0: a frame's look (a glance every tenth); 1: a whole look.
BENCHMARK(BM_LookAtScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
