#include "tests/render/gl_test_context.h"

#include <epoxy/gl.h>

void GlTestContext::SetUp() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display for a window: " << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) GTEST_SKIP() << "no window: " << SDL_GetError();
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) GTEST_SKIP() << "no OpenGL 3.3 core context: " << SDL_GetError();
}

void GlTestContext::TearDown() {
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> GlTestContext::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x * size.y * 4));
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Mesa's drivers keep allocations until the process ends and are unloaded before the leak check
// runs, so their frames cannot be named in a suppression: leak checking is off for this binary
// alone (address and undefined-behaviour checks stay on).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
