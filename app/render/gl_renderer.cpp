#include "app/render/gl_renderer.h"

#include <epoxy/gl.h>

namespace render {

engine::Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RenderOptions& options) {
  if (epoxy_gl_version() < 33) return {engine::Status::Failed("the renderer needs OpenGL 3.3 or later"), {}};
  return {{}, std::unique_ptr<GlRenderer>(new GlRenderer(options))};
}

PassTimes GlRenderer::Draw(engine::World& /*world*/, glm::ivec2 drawableSize) {
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glClearColor(0.2F, 0.25F, 0.3F, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return {};
}

}  // namespace render
