#pragma once
// A hidden SDL window with an OpenGL 3.3 core context made current, for renderer tests and
// benchmarks. `error` says why there is none (no display, no OpenGL 3.3).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace testing_support {

class HiddenGlWindow {
public:
  explicit HiddenGlWindow(glm::ivec2 size);
  ~HiddenGlWindow();
  HiddenGlWindow(const HiddenGlWindow&) = delete;
  HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

  bool Ok() const { return context != nullptr; }
  const std::string& Error() const { return error; }
  glm::ivec2 Size() const { return size_; }
  // The default framebuffer's pixels as RGBA, bottom row first (the GL order).
  std::vector<std::uint8_t> ReadPixels() const;

private:
  glm::ivec2 size_;
  std::string error;
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

}  // namespace testing_support
