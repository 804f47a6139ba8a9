#pragma once
// The game's window: resizable, high-DPI aware, with an OpenGL 3.3 core context made current,
// fullscreen on request. SDL's video must be initialised before one is opened.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

class GameWindow {
public:
  // A window of `size` points; nullptr with `error` set when there is none to be had.
  static std::unique_ptr<GameWindow> Open(glm::ivec2 size, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  std::uint32_t Id() const { return SDL_GetWindowID(window); }
  // The window's size in points (what mouse events measure) and its drawable in pixels.
  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const;
  bool Fullscreen() const;
  void ToggleFullscreen();
  // Asks for a size in points; the window reports the size it got through its events.
  void Resize(glm::ivec2 size) { SDL_SetWindowSize(window, size.x, size.y); }
  void Swap() { SDL_GL_SwapWindow(window); }
  // The drawable's pixels as RGBA, the bottom row first as OpenGL gives them (read before the
  // swap).
  std::vector<std::uint8_t> ReadPixels() const;

  // A window point (origin top left) as a screen point of the game (pixels, origin bottom left),
  // and back.
  glm::vec2 ToScreen(glm::vec2 windowPoint) const;
  glm::vec2 ToWindow(glm::vec2 screenPoint) const;

private:
  GameWindow(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}

  SDL_Window* window;
  SDL_GLContext context;
};

}  // namespace app
