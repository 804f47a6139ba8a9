#pragma once
// Brings the world's offscreen picture to the window at the window's resolution: a plain
// upscale, or the thermal view laid over it by its weight. The thermal view reads heat from the
// picture's alpha (and some of its brightness), white-hot or, with `blackHot`, black-hot, with
// sensor noise, scan lines and a vignette. Below full resolution the view is made at the
// picture's own size and upscaled with it, so its cost follows the render scale.
#include <memory>

#include "app/render/render_target.h"

#include <glm/vec2.hpp>

#include "app/render/gl_program.h"
#include "engine/base/status.h"

namespace render {

class ThermalPass {
public:
  static engine::Result<std::unique_ptr<ThermalPass>> Create();
  ~ThermalPass();
  ThermalPass(const ThermalPass&) = delete;
  ThermalPass& operator=(const ThermalPass&) = delete;

  // Draws `source` over the whole of the window's framebuffer of `size` pixels.
  void Upscale(const RenderTarget& source, glm::ivec2 size) const;
  void Draw(const RenderTarget& source, glm::ivec2 size, float weight, bool blackHot, double time);

private:
  ThermalPass() = default;

  // Readies `used` to read `source` pixel for pixel over the bound framebuffer's `size` pixels.
  void Begin(const GlProgram& used, const RenderTarget& source, glm::ivec2 size) const;
  // Draws the triangle that covers the framebuffer with the program in use.
  void Cover() const;
  // Runs the thermal view's shader over the bound framebuffer's `size` pixels.
  void Shade(const RenderTarget& source, glm::ivec2 size, float weight, bool blackHot, double time) const;

  GlProgram program;
  // Pixel for pixel, a copy draws through this rather than a blit: the software renderer
  // compiles its blit shader at the first blit of every run (50-70 ms before the first frame),
  // while a program of ours comes from its shader cache.
  GlProgram copy;
  unsigned vao = 0;
  std::unique_ptr<RenderTarget> graded;  // the view at the picture's size, when that is smaller
};

}  // namespace render
