// The game's own content: loading the gameplay scene with the drone level's scene from the files
// (cold: a new library and world each time), copying the placeholder soldier template, and a
// steady frame in which a soldier draws a muzzle flash from its pool every frame, beside the same
// frame without the pool ("allocs": heap allocations per iteration; the pool must add none).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/base/log.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "game/core/pool_object.h"
#include "game/game_types.h"
#include "tests/game/core/game_content.h"

namespace {

void RegisterTypes() {
  static const bool registered = [] {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    return true;
  }();
  (void)registered;
}

int CountTree(const engine::GameObject& o) {
  int n = 1;
  for (const engine::Transform* child : o.transform().Children()) n += CountTree(child->Owner());
  return n;
}

void ReportAllocations(benchmark::State& state, const bench_support::AllocationCounter& counter) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
}

void BM_LoadGameplayAndDroneLevel0(benchmark::State& state) {
  RegisterTypes();
  engine::MemoryPreferenceStore prefs;
  engine::PreferenceStore::SetCurrent(&prefs);
  engine::LogCapture log;
  size_t objects = 0;
  for (auto _ : state) {
    engine::ContentLibrary library(testing_support::GameContentRoot());
    engine::ContentSceneSource source(library);
    engine::World world;
    source.Install(world);
    world.LoadSceneNow("Gameplay");
    world.LoadSceneNow("DroneController", engine::LoadSceneMode::Additive);
    world.LoadSceneNow("DroneLevel1", engine::LoadSceneMode::Additive);  // Drone:0's layout
    objects = 0;
    for (engine::Scene* scene : world.LoadedScenes()) objects += scene->RootObjects().size();
    benchmark::DoNotOptimize(objects);
  }
  engine::PreferenceStore::SetCurrent(nullptr);
  if (log.Count(engine::LogLevel::Error) > 0) state.SkipWithError(log.Lines().front().text.c_str());
  state.counters["roots"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadGameplayAndDroneLevel0)->Unit(benchmark::kMillisecond);

void BM_CopySoldierTemplate(benchmark::State& state) {
  RegisterTypes();
  engine::LogCapture log;
  engine::ContentLibrary library(testing_support::GameContentRoot());
  engine::World world;
  engine::ContentErrors errors;
  engine::GameObject* soldier = library.LoadTemplate("SoldierRifle", world, errors).value;
  if (soldier == nullptr) {
    state.SkipWithError("the SoldierRifle template does not load");
    return;
  }
  constexpr int kBatch = 256;  // copies made between two clean-ups
  std::vector<engine::GameObject*> copies;
  copies.reserve(kBatch);
  for (auto _ : state) {
    copies.push_back(&world.Instantiate(*soldier, engine::Vec3(1.0f, 0.0f, 2.0f), engine::kIdentity));
    if (copies.size() == kBatch) {
      state.PauseTiming();
      for (engine::GameObject* copy : copies) world.Destroy(*copy);
      world.Frame(0.02);
      copies.clear();
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = CountTree(*soldier);
}
BENCHMARK(BM_CopySoldierTemplate)->Unit(benchmark::kMicrosecond);

// A world with one soldier that carries a muzzle-flash pool of 5, settled for 200 frames.
struct PoolWorld {
  explicit PoolWorld(bool withPool) {
    engine::GameObject& flash = world.CreateTemplate("MuzzleFlash");
    flash.CreateChild("Sparks");
    engine::GameObject& soldier = world.CreateObject("Soldier");
    if (withPool) pool = &soldier.AddComponent<game::PoolObject>(&flash);
  }
  // One frame of 20 ms in which the soldier fires (when it has a pool).
  void Frame() {
    if (pool != nullptr)
      benchmark::DoNotOptimize(pool->GetPooledObject(engine::Vec3(0.0f, 1.5f, 0.5f), engine::kIdentity));
    world.Frame(0.02);
  }

  engine::World world;
  game::PoolObject* pool = nullptr;
};

void RunPoolFrames(benchmark::State& state, bool withPool) {
  PoolWorld pw(withPool);
  for (int i = 0; i < 200; ++i) pw.Frame();  // a second of firing: the deadline list at full size
  const bench_support::AllocationCounter counter;
  for (auto _ : state) pw.Frame();
  ReportAllocations(state, counter);
}

void BM_FrameWithPoolRequest(benchmark::State& state) { RunPoolFrames(state, true); }
BENCHMARK(BM_FrameWithPoolRequest);

// The baseline: the same frame without the pool.
void BM_FrameWithoutPool(benchmark::State& state) { RunPoolFrames(state, false); }
BENCHMARK(BM_FrameWithoutPool);

}  // namespace

BENCHMARK_MAIN();
