// The machine gun's hit-scan shot against the raw physics ray it is built on: the same ray from
// the same point at a box 20 m ahead among 40 others, with the shot's push and its three damage
// messages to the struck box and its parent (no receivers there, so the messages cost only their
// delivery). The shot alone leaves its effects out; beside it the same shot shows its tracer and
// its impact decal from the firer's pools, as the drone level's gun does. Counts heap allocations
// per shot (none is the aim).
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/line_renderer.h"
#include "game/core/pool_object.h"
#include "game/game_types.h"
#include "game/player/raycastfire.h"

namespace {

using engine::GameObject;

constexpr int kBoxes = 40;
constexpr int kStraightAhead = kBoxes / 2;  // the box on the firer's line

class Range {
public:
  Range() {
    engine::Log::SetStderr(false);
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    for (int i = 0; i < kBoxes; ++i) {
      GameObject& body = world.CreateObject("Truck");
      GameObject& box = body.CreateChild("Cab");
      box.transform().SetPosition({static_cast<float>(i - kStraightAhead) * 3.0f, 0.0f, 20.0f});
      box.AddComponent<engine::BoxCollider>().size(engine::Vec3{2.0f});
    }
    GameObject& gun = world.CreateObject("Firer");
    firer = &gun.AddComponent<game::raycastfire>();
    firer->inaccuracy = 0.0f;
    world.Frame(0.02);  // the colliders enter the physics world
  }

  // Gives the firer pools of tracers and impact decals, as the drone level has them, and lets
  // them fill.
  void WithPooledEffects() {
    GameObject& tracer = world.CreateTemplate("Tracer");
    tracer.AddComponent<engine::LineRenderer>().SetPositionCount(2);
    GameObject& decal = world.CreateTemplate("BulletDecal");
    firer->tracerPool = &Pool("Tracers", tracer, 0.12f);
    firer->impactPool = &Pool("Impacts", decal, 1.5f);
    world.Frame(0.02);
  }
  // One frame of the world: the pools switch their due copies off.
  void Frame() { world.Frame(0.02); }

  game::raycastfire* firer = nullptr;

private:
  game::PoolObject& Pool(const char* name, GameObject& source, float seconds) {
    auto& pool = world.CreateObject(name).AddComponent<game::PoolObject>(&source);
    pool.amountToPool = 4;
    pool.DeactiveTime = seconds;
    return pool;
  }

  engine::World world;
  engine::PhysicsSystem physics{world};
};

template <class Shot>
void Measure(benchmark::State& state, Shot shot) {
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) shot();
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
}

void BM_RawRay(benchmark::State& state) {
  Range range;
  const engine::Transform& from = range.firer->transform();
  engine::RaycastHit hit;
  Measure(state, [&] {
    benchmark::DoNotOptimize(engine::Physics::Raycast(from.Position(), from.Forward(), hit, range.firer->range));
  });
}
BENCHMARK(BM_RawRay)->Unit(benchmark::kNanosecond);

void BM_HitScanShot(benchmark::State& state) {
  Range range;
  Measure(state, [&] { range.firer->fire(); });
  state.counters["hits"] = range.firer->hit.collider != nullptr ? 1.0 : 0.0;  // the shot struck a box
}
BENCHMARK(BM_HitScanShot)->Unit(benchmark::kNanosecond);

// A shot with its tracer and decal, one shot per frame of the world (the frame is not timed).
void BM_HitScanShotWithPooledEffects(benchmark::State& state) {
  Range range;
  range.WithPooledEffects();
  for (int shot = 0; shot < 100; ++shot) {  // the pools' deadline lists at their full length
    range.firer->fire();
    range.Frame();
  }
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) {
    range.firer->fire();
    state.PauseTiming();
    range.Frame();
    state.ResumeTiming();
  }
  state.counters["allocs"] =
      static_cast<double>(bench_support::HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitScanShotWithPooledEffects)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
