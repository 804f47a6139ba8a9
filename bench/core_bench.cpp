// The core loop beside plain baselines: World::Frame dispatching Update to 10,000 behaviours
// beside a plain loop making the same virtual call on the same objects; one SendMessage to an
// object with five receivers beside direct calls of the same members; and a steady frame with
// every kind of loop work; tag lookups in a world of 2,000 objects. "allocs": heap allocations
// per iteration; a steady frame must make 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/base/log.h"
#include "engine/core/event.h"
#include "engine/core/method_table.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"

namespace {

constexpr int kBehaviours = 10'000;
constexpr double kFrameTime = 0.02;  // one fixed step per frame

void ReportAllocations(benchmark::State& state, const bench_support::AllocationCounter& counter) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
}

// The least a game behaviour does in Update: touch its own state.
struct Spinner : engine::Behaviour {
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
};

// A world holding kBehaviours objects with one Spinner each, past their first frame.
class SpinnerWorld {
public:
  SpinnerWorld() {
    engine::PreferenceStore::SetCurrent(&prefs);
    spinners.reserve(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i) spinners.push_back(&world->CreateObject("spinner").AddComponent<Spinner>());
    world->Frame(kFrameTime);
  }
  ~SpinnerWorld() {
    world.reset();
    engine::PreferenceStore::SetCurrent(nullptr);
  }

  engine::MemoryPreferenceStore prefs;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<engine::Behaviour*> spinners;
};

void BM_FrameDispatchingUpdate(benchmark::State& state) {
  SpinnerWorld w;
  const bench_support::AllocationCounter counter;
  for (auto _ : state) w.world->Frame(kFrameTime);
  ReportAllocations(state, counter);
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_FrameDispatchingUpdate);

// The baseline: the same virtual call on the same objects, in a plain loop.
void BM_PlainLoopCallingUpdate(benchmark::State& state) {
  SpinnerWorld w;
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    for (engine::Behaviour* b : w.spinners) b->Update();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, counter);
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainLoopCallingUpdate);

// Five kinds of part on one vehicle; each lists Damage last among its named methods, so every
// delivery searches a whole table. Parts without a table stand for components that take no
// messages.
template <int N>
struct Part : engine::Behaviour {
  float health = 100.0f;
  int hits = 0;
  void Repair() { health = 100.0f; }
  void Alarm() { ++hits; }
  void Die() { health = 0.0f; }
  void Damage(float amount) { health -= amount; }
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Part>(
        {{"Repair", &Part::Repair}, {"Alarm", &Part::Alarm}, {"Die", &Part::Die}, {"Damage", &Part::Damage}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

template <int N>
struct Mute : engine::Behaviour {};

class Vehicle {
public:
  Vehicle() : object(world.CreateObject("vehicle")) {
    a = &object.AddComponent<Part<0>>();
    b = &object.AddComponent<Part<1>>();
    c = &object.AddComponent<Part<2>>();
    d = &object.AddComponent<Part<3>>();
    e = &object.AddComponent<Part<4>>();
  }

  engine::World world;
  engine::GameObject& object;
  Part<0>* a;
  Part<1>* b;
  Part<2>* c;
  Part<3>* d;
  Part<4>* e;
};

void BM_SendMessageToFiveComponents(benchmark::State& state) {
  Vehicle v;
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    const bool delivered = v.object.SendMessage("Damage", 0.001f);
    benchmark::DoNotOptimize(delivered);
  }
  ReportAllocations(state, counter);
  benchmark::DoNotOptimize(v.e->health);
}
BENCHMARK(BM_SendMessageToFiveComponents);

// The common case: one receiver among five components.
void BM_SendMessageToOneOfFiveComponents(benchmark::State& state) {
  engine::World world;
  engine::GameObject& object = world.CreateObject("soldier");
  object.AddComponent<Mute<0>>();
  object.AddComponent<Mute<1>>();
  Part<0>& health = object.AddComponent<Part<0>>();
  object.AddComponent<Mute<2>>();
  object.AddComponent<Mute<3>>();
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    const bool delivered = object.SendMessage("Damage", 0.001f);
    benchmark::DoNotOptimize(delivered);
  }
  ReportAllocations(state, counter);
  benchmark::DoNotOptimize(health.health);
}
BENCHMARK(BM_SendMessageToOneOfFiveComponents);

// The baseline: the five members called directly.
void BM_DirectCallsToFiveComponents(benchmark::State& state) {
  Vehicle v;
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v.a);
    v.a->Damage(0.001f);
    v.b->Damage(0.001f);
    v.c->Damage(0.001f);
    v.d->Damage(0.001f);
    v.e->Damage(0.001f);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, counter);
}
BENCHMARK(BM_DirectCallsToFiveComponents);

// Every kind of steady loop work: Update, FixedUpdate and LateUpdate; routines waiting for the
// next frame, for game time and for the fixed step; a repeating delayed call; an event raised
// to subscribers; messages up a tree; and a pooled object switched off and on again.
engine::Event<int> shotFired;

engine::Routine Blink(int* count) {
  for (;;) {
    ++*count;
    co_await engine::NextFrame();
    co_await engine::Wait(0.05);
    co_await engine::NextFixedStep();
  }
}

struct Gunner : engine::Behaviour {
  int frames = 0;
  int heard = 0;
  bool raises = false;  // one gunner raises the event each frame
  engine::GameObject* pooled = nullptr;
  void OnEnable() override { shotFired.Subscribe(this, &Gunner::OnShot); }
  void OnDisable() override { shotFired.Unsubscribe(this, &Gunner::OnShot); }
  void Start() override {
    StartCoroutine(Blink(&frames));
    InvokeRepeating("Reload", 0.1f, 0.1f);
  }
  void FixedUpdate() override { ++frames; }
  void Update() override {
    if (raises) shotFired.Raise(1);
    gameObject().SendMessageUpwards("Alarm", 1);
    if (pooled != nullptr) pooled->SetActive(!pooled->activeSelf());
  }
  void LateUpdate() override { ++frames; }
  void OnShot(int n) { heard += n; }
  void Reload() { ++frames; }
  void Alarm() { ++heard; }
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table =
        engine::MethodTable::Of<Gunner>({{"Reload", &Gunner::Reload}, {"Alarm", &Gunner::Alarm}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

void BM_SteadyFrameWithEveryKindOfWork(benchmark::State& state) {
  engine::MemoryPreferenceStore prefs;
  engine::PreferenceStore::SetCurrent(&prefs);
  engine::LogCapture log;
  {
    engine::World world;
    for (int i = 0; i < 100; ++i) {
      engine::GameObject& squad = world.CreateObject("squad");
      squad.AddComponent<Gunner>().raises = i == 0;
      Gunner& gunner = squad.CreateChild("gunner").AddComponent<Gunner>();
      engine::GameObject& bullet = squad.CreateChild("bullet");
      bullet.AddComponent<Spinner>();
      gunner.pooled = &bullet;
    }
    for (int i = 0; i < 10; ++i) world.Frame(kFrameTime);  // past Start and the first waits
    const bench_support::AllocationCounter counter;
    for (auto _ : state) world.Frame(kFrameTime);
    ReportAllocations(state, counter);
  }
  engine::PreferenceStore::SetCurrent(nullptr);
  if (log.Count(engine::LogLevel::Error) > 0) state.SkipWithError(log.Lines().front().text.c_str());
}
BENCHMARK(BM_SteadyFrameWithEveryKindOfWork);

// A scene of 2,000 objects (250 roots with seven children each), of which `state.range(0)`
// children, spread evenly (the first halfway into its share) and tagged in the reverse of the
// walk order, carry the tag.
class TaggedWorld {
public:
  static constexpr int kRoots = 250;
  static constexpr int kChildren = 7;

  explicit TaggedWorld(int tagged) {
    std::vector<engine::GameObject*> children;
    for (int r = 0; r < kRoots; ++r) {
      engine::GameObject& root = world.CreateObject("squad");
      for (int c = 0; c < kChildren; ++c) children.push_back(&root.CreateChild("member"));
    }
    const size_t stride = children.size() / static_cast<size_t>(std::max(tagged, 1));
    for (int i = tagged - 1; i >= 0; --i) children[static_cast<size_t>(i) * stride + stride / 2]->SetTag("Target");
  }

  engine::World world;
};

void BM_FindGameObjectsWithTag(benchmark::State& state) {
  TaggedWorld w(static_cast<int>(state.range(0)));
  std::vector<engine::GameObject*> found;
  found.reserve(16);
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    found.clear();
    w.world.FindGameObjectsWithTag("Target", found);
    benchmark::DoNotOptimize(found.data());
  }
  ReportAllocations(state, counter);
  if (found.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong number of tagged objects");
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(0)->Arg(1)->Arg(10);

void BM_FindWithTag(benchmark::State& state) {
  TaggedWorld w(static_cast<int>(state.range(0)));
  const bench_support::AllocationCounter counter;
  for (auto _ : state) benchmark::DoNotOptimize(w.world.FindWithTag("Target"));
  ReportAllocations(state, counter);
}
BENCHMARK(BM_FindWithTag)->Arg(0)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
