// Running tweens: 10,000 endless tweens of moves, fades, rotations and sequences advanced once a
// frame, and the same with 100 tweens ended and made again each frame (the pool at work). The
// "allocs" counter is per frame and must be 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/tween/tweener.h"

namespace {

namespace tw = platform::tween;

constexpr int kTweens = 10'000;
constexpr float kFrame = 1.0f / 60.0f;

// 2,500 objects, each with a move, a fade, a rotation and a two-step sequence on its scale.
struct Field {
  engine::World world;
  tw::Tweener tweens{world};
  std::vector<engine::GameObject*> objects;

  Field() {
    for (int i = 0; i < kTweens / 4; ++i) {
      engine::GameObject& o = world.CreateObject("Tweened");
      auto& image = o.AddComponent<engine::Image>();
      objects.push_back(&o);
      tw::Move(tweens, o.transform(), {static_cast<float>(i % 50), 1.0f, 0.0f}, 2.0f)
          .SetLoops(-1, tw::LoopType::Yoyo)
          .SetEase(tw::Ease::InOutSine);
      tw::Fade(tweens, image, 0.0f, 1.5f).SetLoops(-1, tw::LoopType::Yoyo);
      tweens.RotateBy(o.transform(), {0.0f, 0.0f, 360.0f}, 4.0f).SetLoops(-1).SetEase(tw::Ease::Linear);
      tw::Tween sequence = tweens.Sequence();
      sequence.Append(tw::Scale(tweens, o.transform(), engine::Vec3(1.5f), 0.5f))
          .AppendInterval(0.25f)
          .Append(tw::Scale(tweens, o.transform(), engine::Vec3(1.0f), 0.5f))
          .SetLoops(-1);
    }
  }
  void Frame() { tweens.Update(kFrame, kFrame); }
};

void Report(benchmark::State& state, const bench_support::AllocationCounter& counter) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_RunningTweens(benchmark::State& state) {
  Field field;
  for (int i = 0; i < 120; ++i) field.Frame();  // past every first loop
  const bench_support::AllocationCounter counter;
  for (auto _ : state) field.Frame();
  Report(state, counter);
}
BENCHMARK(BM_RunningTweens)->Unit(benchmark::kMicrosecond);

// Every frame 100 fades are killed and made again, as effects and screens do.
void BM_RunningTweensWithChurn(benchmark::State& state) {
  Field field;
  std::vector<tw::Tween> churn;
  for (int i = 0; i < 100; ++i) {
    churn.push_back(
        tw::Fade(field.tweens, *field.objects[static_cast<size_t>(i)]->GetComponent<engine::Image>(), 1.0f, 0.3f));
  }
  for (int i = 0; i < 120; ++i) field.Frame();
  const bench_support::AllocationCounter counter;
  for (auto _ : state) {
    for (size_t i = 0; i < churn.size(); ++i) {
      churn[i].Kill();
      churn[i] =
          tw::Fade(field.tweens, *field.objects[i]->GetComponent<engine::Image>(), 1.0f, 0.3f).OnComplete([&field] {
            benchmark::DoNotOptimize(field.tweens.ActiveCount());
          });
    }
    field.Frame();
  }
  Report(state, counter);
}
BENCHMARK(BM_RunningTweensWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
