/*
 * Builds the window in stages: video subsystem, window, context. A failed stage records SDL's
 * message and stops, so the destructor undoes just what was reached. Reading takes the window's
 * own framebuffer, so the context must still be current and the picture drawn there.
 */
#include "tests/render_support/hidden_gl_window.h"

#include <epoxy/gl.h>

namespace testing_support {

HiddenGlWindow::HiddenGlWindow(glm::ivec2 size) : size_(size) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for a window: ") + SDL_GetError();
    return;
  }
  video = true;
  // SDL takes these up when it creates the window and context, so they must be set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the world draws straight into the window
  window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return;
  }
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
}

HiddenGlWindow::~HiddenGlWindow() {
  // Reverse order of creation: the context belongs to the window, and both need the video
  // subsystem.
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> HiddenGlWindow::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size_.x * size_.y * 4));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace testing_support
