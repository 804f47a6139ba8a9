/*
 * Owns an SDL window together with its OpenGL context and converts between window points and
 * drawable pixels. Open hands back both or neither, and the destructor takes both down. The
 * conversions ask SDL for the two sizes on each call, so they stay right after a resize or a move
 * to a display of another density.
 */
#include "app/window/game_window.h"

#include <epoxy/gl.h>

namespace app {

std::unique_ptr<GameWindow> GameWindow::Open(glm::ivec2 size, std::string& error) {
  // SDL reads these attributes while creating the window and the context, so they have to be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the world draws straight into the window
  SDL_Window* window =
      SDL_CreateWindow("Kestrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    error = std::string("cannot open the game window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    // The message is fetched before the window is destroyed, as a further SDL call may replace it.
    error = std::string("no OpenGL 3.3 core context for the game window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // Swaps wait for the display where it can be had; the frame pacing does not rely on it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return std::unique_ptr<GameWindow>(new GameWindow(window, context));
}

GameWindow::~GameWindow() {
  // The context goes first, while the window it was made for still exists.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

glm::ivec2 GameWindow::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 GameWindow::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

bool GameWindow::Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void GameWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::vector<std::uint8_t> GameWindow::ReadPixels() const {
  const glm::ivec2 size = DrawableSize();
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  // Rows of four-byte pixels fit OpenGL's default pack alignment of four at any width, so no
  // padding is written.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

glm::vec2 GameWindow::ToScreen(glm::vec2 windowPoint) const {
  const glm::vec2 scale = glm::vec2(DrawableSize()) / glm::vec2(Size());
  // With 720 points over 1440 pixels the scale is 2: y 0 becomes (720 - 1 - 0) * 2 = 1438, and y
  // 719 becomes 0.
  return {windowPoint.x * scale.x, (static_cast<float>(Size().y) - 1.0f - windowPoint.y) * scale.y};
}

glm::vec2 GameWindow::ToWindow(glm::vec2 screenPoint) const {
  const glm::vec2 scale = glm::vec2(DrawableSize()) / glm::vec2(Size());
  return {screenPoint.x / scale.x, static_cast<float>(Size().y) - 1.0f - screenPoint.y / scale.y};
}

}  // namespace app
