// A battlefield of soldiers' animators: the per-frame update alone, and the frame a soldier makes
// of it (its behaviour's parameter writes, then the update). Also counts heap allocations in the
// timed loop, which must stay at zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/anim/animator_player.h"

namespace engine {
namespace {

using Kind = AnimatorParameterKind;
using Mode = AnimatorConditionMode;

constexpr int kSoldiers = 800;
constexpr float kFrame = 0.02f;

// Ten parameters and ten states, shaped like a rifleman's: locomotion by the "Blend" float, poses
// and reactions by triggers, and a shooting clip whose events raise and lower the aim.
AnimatorController SoldierController() {
  auto trigger = [](const char* name) { return AnimatorCondition{.parameter = name}; };
  auto blendAbove = [](float v) {
    return AnimatorCondition{.parameter = "Blend", .mode = Mode::Greater, .threshold = v};
  };
  auto blendBelow = [](float v) { return AnimatorCondition{.parameter = "Blend", .mode = Mode::Less, .threshold = v}; };
  return {
      .name = "Rifleman",
      .parameters = {{.name = "Blend", .kind = Kind::Float},
                     {.name = "Scared", .kind = Kind::Bool},
                     {.name = "Locomotion", .kind = Kind::Trigger},
                     {.name = "Sit", .kind = Kind::Trigger},
                     {.name = "Salute", .kind = Kind::Trigger},
                     {.name = "Aim", .kind = Kind::Trigger},
                     {.name = "Shoot", .kind = Kind::Trigger},
                     {.name = "Reload", .kind = Kind::Trigger},
                     {.name = "HitReaction", .kind = Kind::Trigger},
                     {.name = "Death", .kind = Kind::Trigger}},
      .layers = {{
          .name = "Base Layer",
          .states = {{.name = "Idle", .length = 2.0f, .loop = true},
                     {.name = "Walk", .length = 1.1f, .loop = true},
                     {.name = "Run", .length = 0.7f, .loop = true},
                     {.name = "Sit", .length = 1.5f, .loop = true},
                     {.name = "Salute", .length = 1.2f},
                     {.name = "Scared", .length = 1.0f, .loop = true},
                     {.name = "Shoot", .length = 0.8f, .loop = true},
                     {.name = "Reload", .length = 2.2f},
                     {.name = "Hit Reaction", .length = 0.6f},
                     {.name = "Death", .length = 1.4f}},
          .transitions =
              {{.from = kAnyState, .to = "Death", .conditions = {trigger("Death")}, .duration = 0.1f},
               {.from = kAnyState, .to = "Hit Reaction", .conditions = {trigger("HitReaction")}, .duration = 0.1f},
               {.from = "Idle",
                .to = "Walk",
                .conditions = {trigger("Locomotion"), blendAbove(0.1f)},
                .duration = 0.2f},
               {.from = "Idle", .to = "Sit", .conditions = {trigger("Sit")}, .duration = 0.3f},
               {.from = "Idle", .to = "Salute", .conditions = {trigger("Salute")}, .duration = 0.2f},
               {.from = "Idle", .to = "Scared", .conditions = {{.parameter = "Scared"}}, .duration = 0.2f},
               {.from = "Idle", .to = "Shoot", .conditions = {trigger("Shoot")}, .duration = 0.1f},
               {.from = "Walk", .to = "Run", .conditions = {blendAbove(0.6f)}, .duration = 0.2f},
               {.from = "Walk", .to = "Idle", .conditions = {blendBelow(0.05f)}, .duration = 0.2f},
               {.from = "Walk", .to = "Shoot", .conditions = {trigger("Shoot")}, .duration = 0.1f},
               {.from = "Run", .to = "Walk", .conditions = {blendBelow(0.5f)}, .duration = 0.2f},
               {.from = "Run", .to = "Shoot", .conditions = {trigger("Shoot")}, .duration = 0.1f},
               {.from = "Sit", .to = "Idle", .conditions = {trigger("Locomotion")}, .duration = 0.3f},
               {.from = "Salute", .to = "Idle", .exitTime = 0.9f, .duration = 0.2f},
               {.from = "Scared",
                .to = "Idle",
                .conditions = {{.parameter = "Scared", .mode = Mode::IsFalse}},
                .duration = 0.2f},
               {.from = "Shoot", .to = "Reload", .conditions = {trigger("Reload")}, .duration = 0.1f},
               {.from = "Shoot", .to = "Idle", .conditions = {trigger("Locomotion")}, .duration = 0.2f},
               {.from = "Reload", .to = "Shoot", .exitTime = 0.95f, .duration = 0.1f},
               {.from = "Hit Reaction", .to = "Idle", .exitTime = 0.9f, .duration = 0.2f}},
          .events = {{.state = "Shoot", .time = 0.1f, .method = "WeaponIkEnable"},
                     {.state = "Shoot", .time = 0.9f, .method = "WeaponIkDisable"},
                     {.state = "Reload", .time = 0.05f, .method = "WeaponIkDisable"},
                     {.state = "Hit Reaction", .time = 0.0f, .method = "WeaponIkDisable"}},
      }},
  };
}

// The soldiers, spread over the states and out of step with each other; built by `make`.
template <class Make>
std::vector<std::unique_ptr<AnimatorPlayer>> Battlefield(Make make) {
  const char* const starts[] = {"Idle", "Walk", "Run", "Sit", "Scared", "Shoot", "Reload"};
  std::vector<std::unique_ptr<AnimatorPlayer>> soldiers;
  soldiers.reserve(kSoldiers);
  for (int i = 0; i < kSoldiers; ++i) {
    soldiers.push_back(make());
    soldiers.back()->Play(starts[i % 7], 0, static_cast<float>(i % 10) / 10.0f);
    soldiers.back()->SetSpeed(0.75f + 0.45f * static_cast<float>(i % 16) / 15.0f);
  }
  return soldiers;
}

// As the game builds them: one compilation shared by every soldier.
std::vector<std::unique_ptr<AnimatorPlayer>> SharedBattlefield(const AnimatorController& controller) {
  std::shared_ptr<const CompiledController> compiled = CompileController(controller);
  return Battlefield([&compiled] { return std::make_unique<AnimatorPlayer>(compiled); });
}

// What a soldier's behaviour writes in one frame; over a few seconds it walks, runs, stops,
// shoots, reloads and is hit.
void Behave(AnimatorPlayer& soldier, int soldierIndex, long frame) {
  static constexpr int kBlend = AnimatorPlayer::StringToHash("Blend");
  static constexpr int kScared = AnimatorPlayer::StringToHash("Scared");
  static constexpr int kLocomotion = AnimatorPlayer::StringToHash("Locomotion");
  static constexpr int kShoot = AnimatorPlayer::StringToHash("Shoot");
  static constexpr int kReload = AnimatorPlayer::StringToHash("Reload");
  static constexpr int kHit = AnimatorPlayer::StringToHash("HitReaction");
  const long t = frame + soldierIndex * 37;
  const long phase = (t / 150) % 4;  // 3 s each
  soldier.SetTrigger(kLocomotion);
  soldier.SetBool(kScared, phase == 3 && soldierIndex % 5 == 0);
  if (phase == 0) {
    soldier.SetFloat(kBlend, 0.0f, 3.0f, 10.0f * kFrame);
  } else {
    soldier.SetFloat(kBlend, phase == 1 ? 0.5f : 1.0f);
  }
  if (t % 200 == 0) soldier.SetTrigger(kShoot);
  if (t % 450 == 0) soldier.SetTrigger(kReload);
  if (t % 700 == 0) soldier.SetTrigger(kHit);
}

void Report(benchmark::State& state, long allocated, long events) {
  const double updates = static_cast<double>(state.iterations()) * kSoldiers;
  state.counters["per_animator"] =
      benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
  state.counters["events_per_frame"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

// Updates every animator once; the frame of BM_Update800 and its baseline.
void UpdateAll(benchmark::State& state, std::vector<std::unique_ptr<AnimatorPlayer>>& soldiers) {
  long events = 0;
  const AnimationEventSink sink = [&events](const AnimationEvent&) { ++events; };
  const bench_support::AllocationCounter allocated;
  for (auto _ : state) {
    for (auto& soldier : soldiers) soldier->Update(kFrame, sink);
  }
  Report(state, static_cast<long>(allocated.Count()), events);
}

// One frame's Update of every animator, with the soldiers' parameters held still.
void BM_Update800(benchmark::State& state) {
  const AnimatorController controller = SoldierController();
  std::vector<std::unique_ptr<AnimatorPlayer>> soldiers = SharedBattlefield(controller);
  UpdateAll(state, soldiers);
}
BENCHMARK(BM_Update800);

// Baseline: the same with a compilation per animator, as `AnimatorPlayer(controller)` makes; the gap is
// what sharing the compiled tables saves in cache traffic.
void BM_Update800OwnCompilations(benchmark::State& state) {
  const AnimatorController controller = SoldierController();
  std::vector<std::unique_ptr<AnimatorPlayer>> soldiers =
      Battlefield([&controller] { return std::make_unique<AnimatorPlayer>(controller); });
  UpdateAll(state, soldiers);
}
BENCHMARK(BM_Update800OwnCompilations);

// One frame of every soldier: its behaviour's parameter writes, then the Update.
void BM_SoldierFrame800(benchmark::State& state) {
  const AnimatorController controller = SoldierController();
  std::vector<std::unique_ptr<AnimatorPlayer>> soldiers = SharedBattlefield(controller);
  long events = 0;
  const AnimationEventSink sink = [&events](const AnimationEvent&) { ++events; };
  long frame = 0;
  const bench_support::AllocationCounter allocated;
  for (auto _ : state) {
    for (int i = 0; i < kSoldiers; ++i) {
      Behave(*soldiers[i], i, frame);
      soldiers[i]->Update(kFrame, sink);
    }
    ++frame;
  }
  Report(state, static_cast<long>(allocated.Count()), events);
}
BENCHMARK(BM_SoldierFrame800);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
