// The cost of the scene layer over the physics world: 200 crates falling onto the ground and
// settling, reset every 2 s, stepped through the PhysicsSystem (transform sync, pose copy-back,
// contact callbacks on a behaviour of each crate) beside the same bodies stepped on a
// PhysicsWorld alone (contact events read, nothing delivered). The target is at most 1.25x.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;

constexpr int kCrates = 200;
constexpr float kStep = 0.02f;
constexpr int kStepsPerDrop = 100;

// A 20 x 10 grid of crates 1.5 m apart, at three heights.
Vec3 DropPoint(int i) {
  const int gridRow = i / 20;
  const auto column = static_cast<float>(i % 20), row = static_cast<float>(gridRow);
  return {column * 1.5f - 15.0f, 3.0f + static_cast<float>(i % 3), row * 1.5f - 7.5f};
}

// Counts the contacts its crate is told of.
class Landing : public engine::Behaviour {
public:
  static inline long count = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++count; }
};

void BM_PhysicsWorldAlone(benchmark::State& state) {
  engine::PhysicsWorld world;
  world.CreateBody({.shape = engine::Shape::Box({30, 0.5f, 30}), .position = {0, -0.5f, 0}});
  std::vector<engine::BodyId> crates;
  for (int i = 0; i < kCrates; ++i) {
    crates.push_back(world.CreateBody(
        {.shape = engine::Shape::Box(Vec3(0.5f)), .position = DropPoint(i), .kind = engine::BodyKind::Dynamic}));
  }
  long enters = 0;
  long step = 0;
  for (auto _ : state) {
    if (++step % kStepsPerDrop == 0) {
      for (int i = 0; i < kCrates; ++i) {
        world.SetTransform(crates[i], DropPoint(i), engine::kIdentity);
        world.SetLinearVelocity(crates[i], Vec3(0.0f));
      }
    }
    world.Step(kStep);
    enters += static_cast<long>(world.ContactEnters().size());
  }
  state.counters["enters"] = static_cast<double>(enters) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorldAlone)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSystemStep(benchmark::State& state) {
  const engine::LogCapture quiet;
  engine::World world;
  engine::PhysicsSystem physics(world);
  engine::GameObject& ground = world.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().size({60, 1, 60});
  std::vector<engine::GameObject*> crates;
  for (int i = 0; i < kCrates; ++i) {
    engine::GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetPosition(DropPoint(i));
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>();
    crate.AddComponent<Landing>();
    crates.push_back(&crate);
  }
  physics.FlushPending();
  Landing::count = 0;
  long step = 0;
  const size_t before = bench_support::HeapAllocations();
  for (auto _ : state) {
    if (++step % kStepsPerDrop == 0) {
      for (int i = 0; i < kCrates; ++i) {
        crates[i]->transform().SetPositionAndRotation(DropPoint(i), engine::kIdentity);
        crates[i]->GetComponent<engine::Rigidbody>()->velocity(Vec3(0.0f));
      }
    }
    physics.Step(kStep);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(bench_support::HeapAllocations() - before) / iterations;
  // Callbacks made: one per crate in a new contact (the ground has no behaviour to tell).
  state.counters["enters"] = static_cast<double>(Landing::count) / iterations;
}
BENCHMARK(BM_PhysicsSystemStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
