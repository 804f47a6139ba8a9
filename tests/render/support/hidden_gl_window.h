#pragma once
// A hidden window with a current OpenGL 3.3 core context, for renderer tests and benchmarks. Open
// says why there is none (no display, no OpenGL 3.3); run under scripts/with-display for a
// private Xvfb.
#include <SDL.h>

#include <string>

#include <glm/vec2.hpp>

class HiddenGlWindow {
public:
  HiddenGlWindow() = default;
  HiddenGlWindow(const HiddenGlWindow&) = delete;
  HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;
  ~HiddenGlWindow();

  // Empty when the context is current, else the reason there is none.
  std::string Open(glm::ivec2 size);

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

private:
  bool video_ = false;
};
