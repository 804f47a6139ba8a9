#pragma once
// An offscreen framebuffer: an RGBA8 colour texture (heat in alpha) with depth and stencil,
// remade when the size changes.
#include <glm/vec2.hpp>

namespace render {

class RenderTarget {
public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Makes it `size` pixels (at least 1 x 1) and binds it for drawing.
  void Bind(glm::ivec2 size);
  glm::ivec2 Size() const { return size_; }
  unsigned Framebuffer() const { return framebuffer; }
  unsigned ColourTexture() const { return colour; }

private:
  void Release();

  glm::ivec2 size_{0, 0};
  unsigned framebuffer = 0, colour = 0, depthStencil = 0;
};

}  // namespace render
