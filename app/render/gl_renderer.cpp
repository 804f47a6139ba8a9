/*
 * Creates the passes once, then runs them in a fixed order for each frame. Draw gathers the world
 * into a reused frame, draws it into the offscreen target or straight into the window, resolves
 * the target if it was used, and puts the interface on top. Create returns the first pass's
 * failure it meets, so a renderer that reaches the caller has all its passes.
 */
#include "app/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/render/render_target.h"
#include "app/render/thermal_pass.h"
#include "app/render/world_frame.h"
#include "app/render/world_pass.h"
#include "engine/render/shader.h"

namespace render {
namespace {

// Splits a frame into consecutive laps, the first starting at construction. With finish set, each
// lap first waits for the GPU, so that pass's work is not counted in the next.
class Stopwatch {
public:
  explicit Stopwatch(bool finish) : finish_(finish) {}
  // Milliseconds since the last lap (or the start).
  double Lap() {
    if (finish_) glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    return ms;
  }

private:
  bool finish_;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// The bits of the window framebuffer's `attachment` (GL_DEPTH or GL_STENCIL), 0 without one.
int WindowBits(GLenum attachment, GLenum bits) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  // Without an attachment there is no size to ask for, and the query would be a GL error.
  if (type == GL_NONE) return 0;
  GLint size = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, bits, &size);
  return size;
}

}  // namespace

GlRenderer::GlRenderer(const RenderOptions& options)
    : options_(options), frame(std::make_unique<WorldFrame>()), target(std::make_unique<RenderTarget>()) {}

GlRenderer::~GlRenderer() = default;

engine::Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RenderOptions& options) {
  if (epoxy_gl_version() < 33) return {engine::Status::Failed("the renderer needs OpenGL 3.3 or later"), {}};
  // The constructor is private, which std::make_unique cannot call.
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(options));
  // Checked once here, so a window with less than 24 depth bits or 8 stencil bits sends the world
  // through the offscreen target on every frame.
  renderer->windowTakesWorld = WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
                               WindowBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
  auto world = WorldPass::Create();
  if (!world.Ok()) return {world.status, {}};
  renderer->worldPass = std::move(*world.value);
  auto thermal = ThermalPass::Create();
  if (!thermal.Ok()) return {thermal.status, {}};
  renderer->thermalPass = std::move(*thermal.value);
  for (std::string_view name : {kLitShader, kUnlitShader, kDecalShader, kThermalShader, kAdditiveParticleShader,
                                kAlphaParticleShader, kSpriteFillShader}) {
    engine::Shader::Register(name);
  }
  auto ui = UiPass::Create();
  if (!ui.Ok()) return {ui.status, {}};
  renderer->interfacePass = std::move(*ui.value);
  return {{}, std::move(renderer)};
}

glm::ivec2 GlRenderer::WorldSize(glm::ivec2 drawableSize) const {
  // A scale outside 0.1 to 1 is pulled into that range. At 0.5 a 1280 x 720 window gives 640 x
  // 360; the lower bound of one pixel keeps a tiny or minimised window from asking for an empty
  // target.
  const float scale = std::clamp(options_.renderScale, 0.1f, 1.0f);
  return glm::max(glm::ivec2(glm::round(glm::vec2(drawableSize) * scale)), glm::ivec2(1));
}

PassTimes GlRenderer::Draw(engine::World& world, glm::ivec2 drawableSize) {
  PassTimes times;
  Stopwatch watch(options_.finishPasses);
  const glm::ivec2 size = WorldSize(drawableSize);
  // Has to come before the choice below, which reads the thermal strength gathered here. The
  // stopwatch is already running, so gathering counts towards the world's time.
  GatherWorld(world, size, *frame);
  // Going straight to the window needs all three: suitable buffers, equal sizes, and no thermal
  // effect, since that pass reads the world from the target.
  const bool straight = windowTakesWorld && size == drawableSize && frame->thermal <= 0.0f;
  if (straight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    target->Bind(size);
  }
  worldPass->Draw(*frame, size);
  times.world = watch.Lap();
  // The thermal pass also brings the picture to the window's size, so a plain upscale is needed
  // only when it is off and the world went offscreen.
  if (frame->thermal > 0.0f) {
    thermalPass->Draw(*target, drawableSize, frame->thermal, options_.blackHot, frame->time);
  } else if (!straight) {
    thermalPass->Upscale(*target, drawableSize);
  }
  times.thermal = watch.Lap();
  // Set again because the earlier passes may have left another framebuffer or the world's smaller
  // viewport in place.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  interfacePass->Draw(world, drawableSize);
  times.interface = watch.Lap();
  return times;
}

}  // namespace render
