#pragma once
// The keys the game is played with besides the pointer, by their names in scripts: 1, 2 and 3 pick
// a weapon, Space shoots while held, T switches the thermal view, Escape pauses and resumes.
// The window reads them from the keyboard (and a game controller's buttons), scripts name them
// in key_down and key_up steps, and both reach the game through GameInput.
#include <array>
#include <optional>
#include <string_view>

namespace app {

enum class GameKey { Weapon1, Weapon2, Weapon3, Shoot, Thermal, Pause };

inline constexpr std::array<GameKey, 6> kGameKeys{GameKey::Weapon1, GameKey::Weapon2, GameKey::Weapon3,
                                                  GameKey::Shoot,   GameKey::Thermal, GameKey::Pause};

// "1", "2", "3", "Space", "T", "Escape".
std::string_view GameKeyName(GameKey key);
std::optional<GameKey> GameKeyFromName(std::string_view name);
// "1, 2, 3, Space, T, Escape", for messages.
std::string_view GameKeyNames();

}  // namespace app
