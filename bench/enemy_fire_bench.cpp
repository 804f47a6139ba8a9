// Soldiers in Shoot firing for 10 s of game time, headless: 20 riflemen (hit-scan shots with
// tracers, muzzle flashes and impacts from their pools) and 20 rocket soldiers (rockets homing on
// the drone), one frame being one physics step with animation. Reports ms per frame and heap
// allocations per frame; the steady aim is none, rockets aside (each is a copy of the rocket
// template, made and destroyed one by one, every 5 s per rocket soldier).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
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
#include "tests/game/core/game_content.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 0.02;  // one physics step per frame [s]
constexpr int kPerKind = 20;     // riflemen, and as many rocket soldiers
constexpr double kSetUp = 2.5;   // [s] past every soldier's opening choice
constexpr int kFrames = 500;     // 10 s of game time

// Two rows of soldiers facing a wall 30 m away, the drone and its rig up behind them.
class FiringLine {
public:
  FiringLine() : navigation(world, {}, {.capacity = 2 * kPerKind + 16}), library(testing_support::GameContentRoot()) {
    engine::Log::SetStderr(false);  // soldiers and the drone log their states and hits
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    game::NamePhysicsLayers(physics.physicsWorld());
    game::ApplicationController::SelectedControlType = game::ControlType::Drone;
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 10.0f});
    ground.AddComponent<engine::NavMeshSurface>();
    ground.AddComponent<engine::BoxCollider>().size({160.0f, 1.0f, 120.0f});
    navigation.BuildNow();
    GameObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0.0f, 5.0f, 32.0f});
    wall.AddComponent<engine::BoxCollider>().size({160.0f, 10.0f, 1.0f});
    GameObject& rig = world.CreateObject("Rig");
    rig.SetTag("Root");
    rig.transform().SetPosition({0.0f, 60.0f, -45.0f});
    GameObject& drone = world.CreateObject("Drone");
    drone.SetTag("Player");
    drone.transform().SetPosition({0.0f, 60.0f, -45.0f});
    drone.AddComponent<engine::SphereCollider>().radius(2.5f);

    engine::ContentErrors errors;
    const GameObject* rifleman = library.LoadTemplate("SoldierRifle", world, errors).value;
    const GameObject* rocketeer = library.LoadTemplate("SoldierRpg", world, errors).value;
    if (rifleman == nullptr || rocketeer == nullptr) return;
    for (int i = 0; i < 2 * kPerKind; ++i) {
      const bool rockets = i >= kPerKind;
      const Vec3 at(static_cast<float>(i % kPerKind) * 4.0f - 38.0f, 0.0f, rockets ? 0.0f : 4.0f);
      auto& ai =
          *world.Instantiate(rockets ? *rocketeer : *rifleman, at, engine::kIdentity).GetComponent<game::EnemyAI>();
      GameObject& aim = world.CreateObject("Aim" + std::to_string(i));
      aim.transform().SetPosition(at + Vec3(0.0f, 1.2f, 27.0f));
      aims.push_back(&aim);
      soldiers.push_back(&ai);
    }
  }

  bool Ready() const { return !soldiers.empty(); }
  void Frame() { world.Frame(kFrame); }

  // Once the soldiers have made their opening choice: riflemen shoot at the wall with the rifle
  // raised, rocket soldiers at the drone.
  void OpenFire(bool withRockets) {
    for (double t = 0.0; t < kSetUp; t += kFrame) Frame();
    GameObject* drone = world.FindWithTag("Player");
    for (size_t i = 0; i < soldiers.size(); ++i) {
      game::EnemyAI& ai = *soldiers[i];
      const bool rockets = ai.WeaponType == game::WeaponType::RocketLauncher;
      ai.target = rockets ? drone : aims[i];
      if (!withRockets) ai.shootBehavior.MissileFromEnemy.Reset();
      ai.IsFire = true;
      ai.shootBehavior._currentAmmo = 10;
      ai.aiBehavior(game::AiBehavior::Shoot);
    }
  }

  // Rifle shots fired and rockets launched over `frames` frames (run untimed, to show the line
  // really fires).
  std::pair<int, int> CountFire(int frames) {
    int shots = 0, rockets = 0;
    for (int f = 0; f < frames; ++f) {
      std::vector<int> ammo;
      std::vector<float> timers;
      for (const game::EnemyAI* ai : soldiers) {
        ammo.push_back(ai->shootBehavior._currentAmmo);
        timers.push_back(ai->shootBehavior.time);
      }
      Frame();
      for (size_t i = 0; i < soldiers.size(); ++i) {
        if (soldiers[i]->shootBehavior._currentAmmo < ammo[i]) ++shots;
        if (soldiers[i]->shootBehavior.time < timers[i]) ++rockets;
      }
    }
    return {shots, rockets};
  }

private:
  engine::World world;
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation;
  engine::AnimationSystem animation{world};
  engine::ContentLibrary library;
  std::vector<game::EnemyAI*> soldiers;
  std::vector<GameObject*> aims;
};

void BM_SoldiersFiring(benchmark::State& state) {
  FiringLine line;
  if (!line.Ready()) {
    state.SkipWithError("the soldier templates do not load");
    return;
  }
  line.OpenFire(state.range(0) == 1);
  const auto [shots, rockets] = line.CountFire(kFrames);
  state.counters["rifle_shots_10s"] = shots;
  state.counters["rockets_10s"] = rockets;
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) line.Frame();
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
}
// Argument 1: rockets fly; 0: the rocket soldiers' timers run but launch nothing, which leaves
// the riflemen's pooled effects alone in the count of allocations.
BENCHMARK(BM_SoldiersFiring)->Arg(1)->Arg(0)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
