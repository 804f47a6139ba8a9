#include "app/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <chrono>

namespace render {

engine::Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RenderOptions& options) {
  if (epoxy_gl_version() < 33) return {engine::Status::Failed("the renderer needs OpenGL 3.3 or later"), {}};
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(options));
  auto ui = UiPass::Create();
  if (!ui.Ok()) return {ui.status, {}};
  renderer->ui_ = std::move(*ui.value);
  return {{}, std::move(renderer)};
}

PassTimes GlRenderer::Draw(engine::World& world, glm::ivec2 drawableSize) {
  PassTimes times;
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glClearColor(0.2F, 0.25F, 0.3F, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const auto interfaceStart = std::chrono::steady_clock::now();
  ui_->Draw(world, drawableSize);
  times.interface =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - interfaceStart).count();
  return times;
}

}  // namespace render
