#pragma once
// A script played into the window as real window events: its pointer steps become mouse events,
// its touch steps finger events (of a touch device of their own, kScriptTouchId), its key steps key
// events (SDL_PushEvent), and a screen step resizes the window. The window then
// reads them like the player's own, in the same frame, so `kestrel play --script` takes the path
// a player's input takes (and is recorded like it).
#include "app/script_input.h"
#include "app/window/game_window.h"

namespace app {

// The touch device a script's fingers come from, so the window keeps their numbers.
inline constexpr SDL_TouchID kScriptTouchId = 0x6b657374;

class WindowScriptInput : public ScriptInput {
public:
  explicit WindowScriptInput(GameWindow& gameWindow) : window(gameWindow) {}

  void PointerDown(engine::Vec2 point) override { PushButton(SDL_MOUSEBUTTONDOWN, point); }
  void PointerMove(engine::Vec2 point) override;
  void PointerUp(engine::Vec2 point) override { PushButton(SDL_MOUSEBUTTONUP, point); }
  void Touch(FingerChange change, int finger, engine::Vec2 point) override;
  void Key(GameKey key, bool down) override;
  void Screen(engine::Vec2 size) override;

private:
  void PushButton(SDL_EventType type, engine::Vec2 point);

  GameWindow& window;
  bool held = false;
};

}  // namespace app
