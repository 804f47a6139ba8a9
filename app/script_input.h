#pragma once
// Where the player's input goes, one primitive at a time: the pointer, the fingers beside it, the
// game keys and the screen size. GameInput (game_input.h) gives them to the game; the window turns a script's
// steps into real window events through its own, and records what the player did through
// another, so a played session and its replay take the same path into the game.
#include "app/game_keys.h"
#include "engine/base/math.h"

namespace app {

// Fingers beside the pointer (which is touch 0) are numbered from 1 to this.
inline constexpr int kMaxFinger = 9;

enum class FingerChange { Down, Move, Up };

class ScriptInput {
public:
  virtual ~ScriptInput() = default;
  // Screen points [px], origin bottom left.
  virtual void PointerDown(engine::Vec2 point) = 0;
  virtual void PointerMove(engine::Vec2 point) = 0;
  virtual void PointerUp(engine::Vec2 point) = 0;
  // Finger `finger` (1 to kMaxFinger) touches, moves on or leaves the screen at `point`.
  virtual void Touch(FingerChange change, int finger, engine::Vec2 point) = 0;
  virtual void Key(GameKey key, bool down) = 0;
  // The screen (the window's drawable) is now `size` pixels.
  virtual void Screen(engine::Vec2 size) = 0;
};

}  // namespace app
