/*
 * Maps keys to script names in one switch, which the reverse lookup also searches, so both
 * directions agree.
 */
#include "app/game_keys.h"

namespace app {

std::string_view GameKeyName(GameKey key) {
  switch (key) {
    case GameKey::Weapon1: return "1";
    case GameKey::Weapon2: return "2";
    case GameKey::Weapon3: return "3";
    case GameKey::Shoot: return "Space";
    case GameKey::Thermal: return "T";
    case GameKey::Pause: return "Escape";
  }
  return "";
}

std::optional<GameKey> GameKeyFromName(std::string_view name) {
  // The match is exact: "Space" gives Shoot, "space" gives nullopt.
  for (GameKey key : kGameKeys) {
    if (GameKeyName(key) == name) return key;
  }
  return std::nullopt;
}

std::string_view GameKeyNames() { return "1, 2, 3, Space, T, Escape"; }

}  // namespace app
