#pragma once
// The frame-time overlay (F3): the time between the last 120 draws as bars in the bottom-left
// corner, 1 pixel of height per 0.25 ms, green up to 1/60 s, yellow up to 1/30 s, red beyond,
// over a dark panel with a line at 1/60 s. Drawn with scissored clears, so it needs no shaders
// and never disturbs the renderer's state beyond the scissor test it switches off again.
#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

namespace app {

class FrameTimeOverlay {
public:
  static constexpr size_t kFrames = 120;

  void Add(double milliseconds);
  // Into the current framebuffer of `drawableSize` pixels.
  void Draw(glm::ivec2 drawableSize) const;

private:
  std::array<float, kFrames> times{};  // [ms], a ring
  size_t next = 0;
};

}  // namespace app
