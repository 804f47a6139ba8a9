/*
 * Gives each play status its enumerator's name as constant text.
 */
#include "game/core/game_status.h"

namespace game {

const char* ToString(GameStatus status) {
  switch (status) {
    case GameStatus::MENU: return "MENU";
    case GameStatus::PAUSED: return "PAUSED";
    case GameStatus::INGAME: return "INGAME";
    case GameStatus::STARTING: return "STARTING";
    case GameStatus::GAMEOVER: return "GAMEOVER";
    case GameStatus::CINEMATICS: return "CINEMATICS";
    case GameStatus::GAMEWIN: return "GAMEWIN";
  }
  // Reached only by a value outside the enumeration, such as 7 cast to GameStatus.
  return "UNKNOWN";
}

}  // namespace game
