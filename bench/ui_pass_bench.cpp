// The interface pass drawing the drone HUD (about 60 widgets: shapes, fills, texts and the
// compass strip) into a framebuffer at 1920 x 1080 and 1280 x 720, in a hidden window's context.
// "Issue" is the CPU time to lay the HUD out, build its vertices and issue the draw calls; "Finish"
// also waits for the GPU (under Xvfb, Mesa's software renderer on this core). Run it through
// scripts/with-display; without a display it says why and measures nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "app/render/ui_pass.h"
#include "engine/core/world.h"
#include "tests/render_support/hidden_gl_window.h"
#include "tests/render_support/hud_canvas.h"
#include "tests/render_support/offscreen_target.h"

namespace {

struct Stage {
  testing_support::HiddenGlWindow gl{{64, 64}};
  std::string missing = gl.Error();
  engine::World world;
  HudCanvas hud = BuildHudCanvas(world);
  std::unique_ptr<render::UiPass> pass;

  Stage() {
    if (!missing.empty()) return;
    auto made = render::UiPass::Create();
    if (!made.Ok()) {
      missing = made.status.detail;
      return;
    }
    pass = std::move(*made.value);
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void DrawHud(benchmark::State& state, bool finish) {
  Stage& stage = TheStage();
  if (!stage.missing.empty()) {
    state.SkipWithError(stage.missing.c_str());
    return;
  }
  const glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  OffscreenTarget target(size);
  target.BindAndClear({0.36f, 0.40f, 0.30f, 1.0f});
  stage.pass->Draw(stage.world, size);  // the glyphs of this size packed once
  glFinish();
  for (auto _ : state) {
    stage.pass->Draw(stage.world, size);
    if (finish) glFinish();
  }
  state.counters["drawCalls"] = stage.pass->LastDrawCalls();
  state.counters["widgets"] = stage.hud.widgets;
}

void BM_UiPassIssue(benchmark::State& state) { DrawHud(state, false); }
void BM_UiPassFinish(benchmark::State& state) { DrawHud(state, true); }

BENCHMARK(BM_UiPassIssue)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiPassFinish)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
