#pragma once
// The one play status of the game.
#include <cstdint>

namespace game {

enum class GameStatus : int32_t {
  MENU = 0,
  PAUSED = 1,
  INGAME = 2,
  STARTING = 3,
  GAMEOVER = 4,
  CINEMATICS = 5,
  GAMEWIN = 6,
};

// The halted test of per-frame and per-step behaviours: play runs only in INGAME (and MENU).
constexpr bool IsHalted(GameStatus status) {
  return status == GameStatus::PAUSED || status == GameStatus::GAMEOVER || status == GameStatus::GAMEWIN ||
         status == GameStatus::STARTING || status == GameStatus::CINEMATICS;
}

const char* ToString(GameStatus status);

}  // namespace game
