// Soldiers patrolling a navigation mesh: one frame (one physics step with the agents, the range
// sensors and the state machines, then animation) for 100 to 2400 copies of the rifle soldier's
// template, each walking a triangle of its own; each doubling from 200 to 1600 should cost at
// most 2.1 times as much. Beside it the same field with the AI switched off and the soldiers
// standing: the difference is what the state machines, their sensor queries and their walking
// cost. Counts heap allocations per frame (none is the aim) and reports the peak resident memory
// of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/anim/animation_system.h"
#include "engine/base/log.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "game/core/application_controller.h"
#include "game/core/physics_layers.h"
#include "game/enemies/enemy_ai.h"
#include "game/game_types.h"
#include "game/player/input_controller.h"
#include "tests/game/core/game_content.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 0.02;   // one physics step per frame [s]
constexpr float kSpacing = 6.0f;  // [m] between soldiers, so the density stays the same at every size
constexpr double kWarmUp = 4.0;   // [s] past every soldier's opening

// A square field of `count` soldiers on a grid, each patrolling three points around its place.
class Battlefield {
public:
  explicit Battlefield(int count)
      : navigation(world, {}, {.capacity = count + 16}), library(testing_support::GameContentRoot()) {
    engine::Log::SetStderr(false);  // the soldiers log their routes and states
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    game::NamePhysicsLayers(physics.physicsWorld());
    game::ApplicationController::SelectedControlType = game::ControlType::Drone;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float extent = static_cast<float>(side) * kSpacing;
    GameObject& ground = world.CreateObject("Ground");  // centred on the origin, as levels are
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::NavMeshSurface>();
    ground.AddComponent<engine::BoxCollider>().size({extent + 10.0f, 1.0f, extent + 10.0f});
    navigation.BuildNow();
    // The player's input controller, as on every drone level: each soldier looks it up at its
    // start, and without one every look-up walks the whole field.
    world.CreateObject("Input").AddComponent<game::InputController>();

    engine::ContentErrors errors;
    const GameObject* soldier = library.LoadTemplate("SoldierRifle", world, errors).value;
    if (soldier == nullptr) return;
    for (int i = 0; i < count; ++i) {
      const int row = i / side;
      const Vec3 at((static_cast<float>(i % side) + 0.5f) * kSpacing - extent * 0.5f, 0.0f,
                    (static_cast<float>(row) + 0.5f) * kSpacing - extent * 0.5f);
      GameObject& route = world.CreateObject("Route" + std::to_string(i));
      auto& ai = *world.Instantiate(*soldier, at, engine::kIdentity).GetComponent<game::EnemyAI>();
      ai.customState = game::CustomStartState::Patrolling;
      ai.patrolBehaviour.patrolDelay = 1.0f;
      for (const Vec3 corner : {Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 2.0f), Vec3(-2.0f, 0.0f, -1.0f)}) {
        GameObject& point = route.CreateChild("P");
        point.transform().SetPosition(at + corner);
        ai.patrolBehaviour.patrolPath.emplace_back(&point);
      }
      soldiers.push_back(&ai);
    }
  }

  bool Ready() const { return !soldiers.empty(); }
  void Frame() { world.Frame(kFrame); }
  void Run(double seconds) {
    for (double t = 0.0; t < seconds; t += kFrame) Frame();
  }
  void SwitchAIOff() {
    for (game::EnemyAI* ai : soldiers) ai->enabled(false);
  }

private:
  engine::World world;
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation;
  engine::AnimationSystem animation{world};
  engine::ContentLibrary library;
  std::vector<game::EnemyAI*> soldiers;
};

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

void Measure(benchmark::State& state, Battlefield& field) {
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) field.Frame();
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

void BM_SoldiersPatrolling(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  if (!field.Ready()) {
    state.SkipWithError("the SoldierRifle template does not load");
    return;
  }
  field.Run(kWarmUp);
  Measure(state, field);
}
BENCHMARK(BM_SoldiersPatrolling)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Arg(2400)
    ->Unit(benchmark::kMillisecond);

// The same field with the soldiers standing and their AI off: physics, agents and animators only.
void BM_SoldiersStanding(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  if (!field.Ready()) {
    state.SkipWithError("the SoldierRifle template does not load");
    return;
  }
  field.SwitchAIOff();
  field.Run(kWarmUp);
  Measure(state, field);
}
BENCHMARK(BM_SoldiersStanding)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
