// A missile blast's messages to 50 hit boxes of rifle soldiers made from the template: "Damage",
// "DamageFromRocket", "DamageFromTank" and "MainBody_Damaged" to each box, as the missile sends
// them. Live soldiers take every hit down to the health behaviour (the hit reaction, the part's
// damage, the bar); their damage table is zeroed so they stay alive through the repetitions.
// Beside it the same blast on dead soldiers, where each hit stops at the death test. Counts heap
// allocations per blast (none is the aim).
#include <benchmark/benchmark.h>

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
#include "game/enemies/enemy_ai.h"
#include "game/game_types.h"
#include "tests/game/core/game_content.h"
#include "tests/game/enemies/missile_blast.h"

namespace {

using engine::GameObject;

constexpr int kHitBoxes = 50;
constexpr float kMissileDamage = 500.0f;

// Rifle soldiers in a row, started, with the first 50 of their hit boxes' colliders.
class Target {
public:
  Target() : library(testing_support::GameContentRoot()) {
    engine::Log::SetStderr(false);
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    game::ApplicationController::SelectedControlType = game::ControlType::Drone;
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::NavMeshSurface>();
    ground.AddComponent<engine::BoxCollider>().size({100.0f, 1.0f, 100.0f});
    navigation.BuildNow();
    GameObject& missile = world.CreateObject("Missile");
    missile.SetTag("Rocket");
    missileBox = &missile.AddComponent<engine::BoxCollider>();

    engine::ContentErrors errors;
    const GameObject* soldier = library.LoadTemplate("SoldierRifle", world, errors).value;
    if (soldier == nullptr) return;
    for (int i = 0; static_cast<int>(boxes.size()) < kHitBoxes; ++i) {
      GameObject& copy =
          world.Instantiate(*soldier, {static_cast<float>(i) * 3.0f - 20.0f, 0.0f, 0.0f}, engine::kIdentity);
      soldiers.push_back(copy.GetComponent<game::EnemyAI>());
      std::vector<game::EnemyDamageScript*> found;
      copy.GetComponentsInChildren(found);
      for (game::EnemyDamageScript* box : found) {
        if (static_cast<int>(boxes.size()) < kHitBoxes)
          boxes.push_back(box->gameObject().GetComponent<engine::Collider>());
      }
    }
    world.Frame(0.02);  // the soldiers start: their health is set
  }

  bool Ready() const { return static_cast<int>(boxes.size()) == kHitBoxes; }
  void KeepAlive() {
    for (game::EnemyAI* ai : soldiers) {
      game::HealthBehavior& health = ai->healthBehavior;
      health.headDamage = health.bodyDamage = health.armDamage = health.legDamage = 0.0f;
    }
  }
  void Blast() { testing_support::SendBlast(boxes, missileBox, kMissileDamage); }

private:
  engine::World world;
  engine::PhysicsSystem physics{world};
  engine::NavigationSystem navigation{world};
  engine::AnimationSystem animation{world};
  engine::ContentLibrary library;
  engine::Collider* missileBox = nullptr;
  std::vector<game::EnemyAI*> soldiers;
  std::vector<engine::Collider*> boxes;
};

void Measure(benchmark::State& state, Target& target) {
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) target.Blast();
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
  state.counters["per_box"] = benchmark::Counter(static_cast<double>(state.iterations()) * kHitBoxes,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlastOnLiveHitBoxes(benchmark::State& state) {
  Target target;
  if (!target.Ready()) {
    state.SkipWithError("the SoldierRifle template does not load");
    return;
  }
  target.KeepAlive();
  Measure(state, target);
}
BENCHMARK(BM_BlastOnLiveHitBoxes)->Unit(benchmark::kMicrosecond);

void BM_BlastOnDeadHitBoxes(benchmark::State& state) {
  Target target;
  if (!target.Ready()) {
    state.SkipWithError("the SoldierRifle template does not load");
    return;
  }
  target.Blast();  // the first blast kills every soldier it covers
  Measure(state, target);
}
BENCHMARK(BM_BlastOnDeadHitBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
