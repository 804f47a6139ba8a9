// Drawing the drone level mid-fight at 1280 x 720 into a hidden window (run under xvfb-run for
// Mesa's software renderer): the world, thermal and interface passes, each waited for to its
// end, with the thermal view off (at render scale 1 no thermal pass at all) and on, at render
// scale 1 and 0.5. Besides the mean per frame it reports the median and 95th percentile of the
// world and thermal passes and the whole frame [ms] over the run's frames, the interface pass's
// median, and the median CPU time a frame costs over all the renderer's threads (cpu_median).
// The level runs on between frames (not timed): the first wave out, a missile launched
// and the machine gun firing tracers.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/render/gl_renderer.h"
#include "app/render/world_frame.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/volume.h"
#include "game/player/input_controller.h"
#include "tests/render_support/hidden_gl_window.h"
#include "tests/render_support/level_run.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(std::llround(fraction * static_cast<double>(values.size() - 1)));
  return values[at];
}

// CPU time of the whole process [ms], the software renderer's threads included: on a loaded
// machine it follows the work a frame costs more steadily than the wall clock does.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A renderer that waits for each pass, in `window`; none (and the benchmark skipped) without a
// display or OpenGL 3.3.
std::unique_ptr<render::GlRenderer> MakeRenderer(benchmark::State& state,
                                                 const testing_support::HiddenGlWindow& window) {
  if (!window.Ok()) {
    state.SkipWithError(window.Error().c_str());
    return nullptr;
  }
  auto created = render::GlRenderer::Create({.finishPasses = true});
  if (!created.Ok()) {
    state.SkipWithError(created.status.detail.c_str());
    return nullptr;
  }
  return std::move(*created.value);
}

// The benchmark's argument is the render scale in percent.
void DrawFight(benchmark::State& state, bool thermal) {
  testing_support::HiddenGlWindow window(kSize);
  std::unique_ptr<render::GlRenderer> renderer = MakeRenderer(state, window);
  if (renderer == nullptr) return;
  renderer->SetOptions({.renderScale = static_cast<float>(state.range(0)) / 100.0f, .finishPasses = true});
  testing_support::LevelRun level(game::Modes::Drone, 0);
  level.Run(15.0);
  if (!level.OpenFire()) {
    state.SkipWithError("the drone level has no drone controls");
    return;
  }
  level.Run(0.2);
  engine::World& world = level.world();
  // The level starts in the thermal view; its button turns it off.
  if (!thermal) game::InputController::instance()->FlirEffectClicked();

  std::vector<double> worldMs, thermalMs, interfaceMs, totalMs, cpuMs;
  render::WorldFrame frame;
  for (auto _ : state) {
    state.PauseTiming();
    level.Run(1.0 / 60.0);
    state.ResumeTiming();
    const double cpuBefore = ProcessCpuMs();
    const render::PassTimes times = renderer->Draw(world, kSize);
    cpuMs.push_back(ProcessCpuMs() - cpuBefore);
    worldMs.push_back(times.world);
    thermalMs.push_back(times.thermal);
    interfaceMs.push_back(times.interface);
    totalMs.push_back(times.world + times.thermal + times.interface);
  }
  render::GatherWorld(world, kSize, frame);
  state.counters["world_median"] = Percentile(worldMs, 0.5);
  state.counters["world_p95"] = Percentile(worldMs, 0.95);
  state.counters["thermal_median"] = Percentile(thermalMs, 0.5);
  state.counters["thermal_p95"] = Percentile(thermalMs, 0.95);
  state.counters["interface_median"] = Percentile(interfaceMs, 0.5);
  state.counters["frame_median"] = Percentile(totalMs, 0.5);
  state.counters["frame_p95"] = Percentile(totalMs, 0.95);
  state.counters["cpu_median"] = Percentile(cpuMs, 0.5);
  state.counters["instances"] = static_cast<double>(frame.InstanceCount());
  state.counters["batches"] = static_cast<double>(frame.batches.size());
  state.counters["ribbon_triangles"] = static_cast<double>(frame.strips.size()) / 3;
  state.counters["particles"] = static_cast<double>(frame.additiveParticles.size() + frame.alphaParticles.size());
}

// The yardstick, measured in the same run: 2000 identical boxes under a top-down camera with the
// thermal pass over them, the least a frame of this size costs here.
void BM_ReferenceBoxes(benchmark::State& state) {
  testing_support::HiddenGlWindow window(kSize);
  std::unique_ptr<render::GlRenderer> renderer = MakeRenderer(state, window);
  if (renderer == nullptr) return;
  engine::World world;
  engine::GameObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetLocalPosition({0, 50, 0});
  cameraObject.transform().SetLocalRotation(engine::Euler({90, 0, 0}));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 40;
  engine::Material grey;
  grey.SetColor("_Color", {0.6f, 0.6f, 0.6f, 1.0f});
  for (int i = 0; i < 50; ++i) {
    for (int j = 0; j < 40; ++j) {
      engine::GameObject& box = world.CreateObject("Box");
      box.transform().SetLocalPosition(
          {-70.0f + 2.8f * static_cast<float>(i), 0, -39.0f + 2.0f * static_cast<float>(j)});
      box.AddComponent<engine::MeshRenderer>().material = &grey;
    }
  }
  world.CreateObject("Thermal").AddComponent<engine::Volume>().profile = render::kThermalProfile;
  std::vector<double> totalMs, cpuMs;
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuMs();
    const render::PassTimes times = renderer->Draw(world, kSize);
    cpuMs.push_back(ProcessCpuMs() - cpuBefore);
    totalMs.push_back(times.world + times.thermal + times.interface);
  }
  state.counters["frame_median"] = Percentile(totalMs, 0.5);
  state.counters["frame_p95"] = Percentile(totalMs, 0.95);
  state.counters["cpu_median"] = Percentile(cpuMs, 0.5);
}

// Gathering alone, on the CPU: the walk over the level's objects that every frame begins with.
void BM_GatherDroneFight(benchmark::State& state) {
  testing_support::LevelRun level(game::Modes::Drone, 0);
  level.Run(15.0);
  render::WorldFrame frame;
  for (auto _ : state) {
    render::GatherWorld(level.world(), kSize, frame);
    benchmark::DoNotOptimize(frame.batches.data());
  }
  state.counters["instances"] = static_cast<double>(frame.InstanceCount());
}

void BM_DroneFight(benchmark::State& state) { DrawFight(state, /*thermal=*/false); }
void BM_DroneFightThermal(benchmark::State& state) { DrawFight(state, /*thermal=*/true); }

BENCHMARK(BM_GatherDroneFight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceBoxes)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_DroneFight)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(100)->Arg(50);
BENCHMARK(BM_DroneFightThermal)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(100)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
