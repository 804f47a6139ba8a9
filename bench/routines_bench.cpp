// Routines against plain callbacks, event raises and message delivery; every case reports the
// heap allocations of its steady loop (the "allocs" counter, per iteration; it must be 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/method_table.h"
#include "engine/core/routine_scheduler.h"

namespace {

constexpr int kRoutines = 10'000;

// Counts allocations from construction to Report.
class AllocationCounter {
public:
  void Report(benchmark::State& state) const {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
  }

private:
  bench_support::AllocationCounter counter;
};

long ticks = 0;

engine::Routine Ticker() {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame();
  }
}

void BM_RoutinesWaitingOneFrame(benchmark::State& state) {
  engine::RoutineScheduler scheduler(kRoutines);
  for (int i = 0; i < kRoutines; ++i) scheduler.Start(Ticker(), nullptr);
  double time = 0.0;
  scheduler.ResumeFrame(time, time);  // settle the wait lists at full size
  const AllocationCounter counter;
  for (auto _ : state) {
    time += 0.02;
    scheduler.ResumeFrame(time, time);
  }
  counter.Report(state);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutinesWaitingOneFrame);

// The baseline: the same number of plain callbacks through function pointers.
void TickA() { ++ticks; }
void TickB() { ticks += 2; }

void BM_PlainCallbacks(benchmark::State& state) {
  std::vector<void (*)()> callbacks;
  for (int i = 0; i < kRoutines; ++i) callbacks.push_back(i % 2 == 0 ? &TickA : &TickB);
  const AllocationCounter counter;
  for (auto _ : state) {
    for (void (*callback)() : callbacks) {
      benchmark::DoNotOptimize(callback);
      callback();
    }
  }
  counter.Report(state);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_PlainCallbacks);

struct Listener {
  int total = 0;
  void OnScore(int points) { total += points; }
};

void BM_EventRaiseFourSubscribers(benchmark::State& state) {
  Listener listeners[4];
  engine::Event<int> scored;
  for (Listener& l : listeners) scored.Subscribe(&l, &Listener::OnScore);
  const AllocationCounter counter;
  for (auto _ : state) {
    scored.Raise(1);
    benchmark::ClobberMemory();
  }
  counter.Report(state);
  benchmark::DoNotOptimize(listeners[3].total);
}
BENCHMARK(BM_EventRaiseFourSubscribers);

struct Health : engine::Component {
  float health = 100.0f;
  void Damage(float amount) { health -= amount; }
  void Heal(float amount) { health += amount; }
  void Die() { health = 0.0f; }
  void Noop() {}
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Health>(
        {{"Heal", &Health::Heal}, {"Die", &Health::Die}, {"Noop", &Health::Noop}, {"Damage", &Health::Damage}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

// What sending one message to an object does: each component's table is searched by the name
// hash (the name compared on a match) and the member called if it can take the argument.
void BM_MessageToFiveComponents(benchmark::State& state) {
  Health components[5];
  std::vector<engine::Component*> object;
  for (Health& c : components) object.push_back(&c);
  const engine::MessageArg arg(0.5f);
  const AllocationCounter counter;
  for (auto _ : state) {
    const std::string_view name = "Damage";
    const uint32_t hash = engine::MethodTable::Hash(name);
    bool delivered = false;
    for (engine::Component* c : object) {
      benchmark::DoNotOptimize(c);
      if (const auto* table = c->GetMethods()) {
        if (const auto* method = table->Find(name, hash)) delivered |= engine::MethodTable::Call(*method, *c, arg);
      }
    }
    benchmark::DoNotOptimize(delivered);
  }
  counter.Report(state);
  benchmark::DoNotOptimize(components[4].health);
}
BENCHMARK(BM_MessageToFiveComponents);

}  // namespace

BENCHMARK_MAIN();
