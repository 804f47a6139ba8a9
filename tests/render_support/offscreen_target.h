#pragma once
// A framebuffer of any size with one RGBA8 colour texture, for drawing at window sizes the test
// window does not have and reading back exactly what was drawn. Needs a current context.
#include <cstdint>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>

class OffscreenTarget {
public:
  explicit OffscreenTarget(glm::ivec2 size);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Binds it for drawing and clears it to `colour` (RGBA 0..1).
  void BindAndClear(glm::vec4 colour);
  // Its pixels as RGBA, bottom row first (the GL order).
  const std::vector<std::uint8_t>& Read();
  // A pixel of the last Read, x right and y up from the bottom left.
  glm::u8vec4 Pixel(int x, int y) const;

  glm::ivec2 size;

private:
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  std::vector<std::uint8_t> pixels_;
};
