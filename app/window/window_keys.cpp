/*
 * Maps SDL keycodes to game keys and back. Number row and keypad share a game key, and the way
 * back picks the number row, so a key from KeycodeOf returns through GameKeyOf as the same game
 * key.
 */
#include "app/window/window_keys.h"

namespace app {

std::optional<GameKey> GameKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_1:
    case SDLK_KP_1: return GameKey::Weapon1;
    case SDLK_2:
    case SDLK_KP_2: return GameKey::Weapon2;
    case SDLK_3:
    case SDLK_KP_3: return GameKey::Weapon3;
    case SDLK_SPACE: return GameKey::Shoot;
    case SDLK_t: return GameKey::Thermal;
    case SDLK_ESCAPE: return GameKey::Pause;
    default: return std::nullopt;
  }
}

SDL_Keycode KeycodeOf(GameKey key) {
  switch (key) {
    case GameKey::Weapon1: return SDLK_1;
    case GameKey::Weapon2: return SDLK_2;
    case GameKey::Weapon3: return SDLK_3;
    case GameKey::Shoot: return SDLK_SPACE;
    case GameKey::Thermal: return SDLK_t;
    case GameKey::Pause: return SDLK_ESCAPE;
  }
  return SDLK_UNKNOWN;
}

}  // namespace app
