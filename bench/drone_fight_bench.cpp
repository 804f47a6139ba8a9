// One frame of the drone level in the middle of a fight, headless, as `kestrel sim` runs it: the
// gameplay and drone scenes from the game's content with every system a level runs on, 40
// soldiers in the view (the first wave and 37 more copies of the rifle soldier), two homing
// missiles in flight towards them and the machine gun held on fire. Each repetition sets the
// fight up afresh and measures 45 frames of 1/60 s, while both missiles are still on their way;
// once with the gun's line of fire on a soldier (a kill lands in those frames), once between two.
// Counts heap allocations per frame (none is the aim) and reports the shots fired, and the
// missiles and soldiers there at the end, so a fight that went quiet shows.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/drone_level.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/core/in_game_controller.h"
#include "game/core/level_controller.h"
#include "game/enemies/enemy_ai.h"
#include "game/player/input_controller.h"
#include "game/player/minigun.h"
#include "game/player/rocket.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;  // [s] the game's frame
constexpr int kSoldiers = 40;
constexpr int kMeasuredFrames = 45;
constexpr float kBesideTheLine = 1.5f;  // [m] half the grid's spacing: the centre line runs between soldiers

// The drone level set up as the sim runs it, with the fight of the header under way.
class DroneFight {
public:
  // `onTarget`: the gun's line of fire passes through a soldier (who dies in the measured
  // frames), or between two soldiers into the ground.
  explicit DroneFight(bool onTarget) : drone(0) {
    if (!drone.Loaded()) return;
    Run(0.1);  // the drone scene is added and wakes
    game::LevelController* level = game::LevelController::Instance();
    game::InputController* controls = game::InputController::instance();
    if (level == nullptr || controls == nullptr) return;
    Run(1.0);  // the starting cutscene begins; skipping it spawns the first wave
    level->SkipCutScene();
    AddSoldiers(onTarget ? 0.0f : kBesideTheLine);
    Run(1.0);  // the soldiers start and stand

    controls->AirStrikeGunChangedBtn(3);  // two homing missiles, one press each
    for (int launch = 0; launch < 2; ++launch) {
      controls->OnAirstrikeShootButtonDown();
      Run(2 * kFrame);
    }
    controls->AirStrikeGunChangedBtn(1);  // then the machine gun, held on fire
    Run(2 * kFrame);  // the gun makes the shoot button usable again, which the empty launcher had not
    gun = game::minigun::instance();
    if (gun == nullptr) return;
    // A bar that does not run dry in the measured frames, so the gun keeps firing.
    if (engine::Slider* bar = gun->HeatUp.Get()) {
      bar->SetMaxValue(1.0e6f);
      bar->SetValue(1.0e6f);
    }
    controls->OnAirstrikeShootButtonDown();
    // The burst is under way and the missiles' trails have their full length: the pools, the
    // tweens and the trails have made what they need.
    Run(0.6);
    ready = Missiles() == 2 && gun->canfire;
  }

  bool Ready() const { return ready; }
  void Frame() { world.Frame(kFrame); }
  int Missiles() const {
    std::vector<game::rocket*> flying;
    world.FindObjectsOfType(flying);
    return static_cast<int>(flying.size());
  }
  int Soldiers() const {
    std::vector<game::EnemyAI*> alive;
    world.FindObjectsOfType(alive);
    return static_cast<int>(alive.size());
  }
  float Shots() const { return gun != nullptr && gun->HeatUp ? gun->HeatUp->maxValue() - gun->HeatUp->value() : 0.0f; }

private:
  void Run(double seconds) {
    for (double t = 0.0; t < seconds; t += kFrame) Frame();
  }

  // Copies of the rifle soldier on a grid in the view, beside the first wave's three, moved
  // across by `shift` [m].
  void AddSoldiers(float shift) {
    engine::ContentErrors errors;
    const engine::GameObject* soldier = drone.library.LoadTemplate("SoldierRifle", world, errors).value;
    if (soldier == nullptr) return;
    for (int i = 0; i < kSoldiers - 3; ++i) {
      const int column = i % 7;
      const int row = i / 7;
      const Vec3 at(static_cast<float>(column) * 3.0f - 9.0f + shift, 0.0f, static_cast<float>(row) * 3.0f + 8.0f);
      world.Instantiate(*soldier, at, engine::kIdentity);
    }
  }

  bench_support::DroneLevel drone;
  engine::World& world = drone.world;
  game::minigun* gun = nullptr;
  bool ready = false;
};

void BM_DroneFightFrame(benchmark::State& state) {
  DroneFight fight(state.range(0) == 1);
  if (!fight.Ready()) {
    state.SkipWithError("the drone fight did not come about (level, weapons or missiles missing)");
    return;
  }
  const float shotsBefore = fight.Shots();
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) fight.Frame();
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
  state.counters["shots"] = fight.Shots() - shotsBefore;
  state.counters["missiles"] = fight.Missiles();
  state.counters["soldiers"] = fight.Soldiers();
}
// Arg 1: the gun on a soldier, who dies in the measured frames; 0: into the ground between two.
BENCHMARK(BM_DroneFightFrame)->Arg(1)->Arg(0)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
