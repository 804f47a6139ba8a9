#pragma once
// The keyboard keys of the game keys: 1, 2, 3 (the number row or the keypad), Space, T, Escape.
#include <SDL.h>

#include <optional>

#include "app/game_keys.h"

namespace app {

std::optional<GameKey> GameKeyOf(SDL_Keycode key);
SDL_Keycode KeycodeOf(GameKey key);

}  // namespace app
