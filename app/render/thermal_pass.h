#pragma once
// Brings the world's offscreen picture to the window at the window's resolution: a plain
// upscale, or the thermal view laid over it by its weight. The thermal view reads heat from the
// picture's alpha (and some of its brightness), white-hot or, with `blackHot`, black-hot, with
// sensor noise, scan lines and a vignette.
#include <memory>

#include <glm/vec2.hpp>

#include "app/render/gl_program.h"
#include "engine/base/status.h"

namespace render {

class RenderTarget;

class ThermalPass {
public:
  static engine::Result<std::unique_ptr<ThermalPass>> Create();
  ~ThermalPass();
  ThermalPass(const ThermalPass&) = delete;
  ThermalPass& operator=(const ThermalPass&) = delete;

  // Draws `source` over the whole of the window's framebuffer of `size` pixels.
  void Upscale(const RenderTarget& source, glm::ivec2 size) const;
  void Draw(const RenderTarget& source, glm::ivec2 size, float weight, bool blackHot, double time) const;

private:
  ThermalPass() = default;

  GlProgram program;
  unsigned vao = 0;
};

}  // namespace render
