#pragma once
// Turns the window's input events into the player's input (a ScriptInput: the game's, or the
// recording in front of it):
//  - the left mouse button and the mouse's motion are the pointer (touch 0; SDL makes a touch
//    screen's first finger into the same mouse events); motion is passed on once per frame, where
//    the input module reads it, at its last position;
//  - a touch screen's other fingers are touches 1 to kMaxFinger (a script's keep their numbers);
//  - the game keys (window_keys.h);
//  - a game controller where SDL finds one: the left stick drags the view (a pointer held down
//    from the screen's centre, moving with the stick), the right trigger shoots while pulled, the
//    shoulder buttons pick the weapon before or after the current one, Start pauses and resumes.
// F11 (fullscreen) and F3 (the frame-time overlay) belong to the window and come back as commands.
#include <SDL.h>

#include <array>
#include <optional>

#include "app/script_input.h"
#include "app/window/game_window.h"

namespace app {

enum class WindowCommand { None, ToggleFullscreen, ToggleOverlay };

class WindowInput {
public:
  // Both must outlive it.
  WindowInput(const GameWindow& gameWindow, ScriptInput& input) : window(gameWindow), player(input) {}
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  WindowCommand Handle(const SDL_Event& event);
  // Before each game frame: the last motion, and the stick's drag.
  void BeforeFrame();

private:
  void FlushMotion();
  void Finger(const SDL_TouchFingerEvent& event);
  void Button(SDL_GameControllerButton button);
  void Trigger(bool pulled);
  void DragWithStick();

  const GameWindow& window;
  ScriptInput& player;
  std::optional<glm::vec2> motion;  // the pointer's position not yet passed on [screen px]
  bool mouseHeld = false;
  std::optional<SDL_FingerID> pointerFinger;                    // the finger SDL makes the mouse
  std::array<std::optional<SDL_FingerID>, kMaxFinger> fingers;  // the device's finger of touch i + 1
  SDL_GameController* controller = nullptr;
  glm::vec2 stick{0.0f};                  // the left stick, -1 .. 1 each way, y up
  std::optional<glm::vec2> stickPointer;  // where the stick's drag holds the pointer
  bool triggerPulled = false;
};

}  // namespace app
