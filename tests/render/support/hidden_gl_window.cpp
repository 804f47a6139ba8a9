/*
 * Opens an unseen SDL window with an OpenGL context; Open stops at the first step that fails, and
 * the destructor undoes just the steps that succeeded.
 */
#include "tests/render/support/hidden_gl_window.h"

std::string HiddenGlWindow::Open(glm::ivec2 size) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display for a window: ") + SDL_GetError();
  video_ = true;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return std::string("no window: ") + SDL_GetError();
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
  return {};
}

HiddenGlWindow::~HiddenGlWindow() {
  // Reverse order of creation: the context goes before its window.
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
