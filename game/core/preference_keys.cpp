/*
 * Builds the composite keys by joining fixed text with decimal numbers, a mode name or a level id,
 * without padding or range checks.
 */
#include "game/core/preference_keys.h"

namespace game::PrefKeys {

std::string LastSelectedLevel(int mode) { return "M" + std::to_string(mode) + "lastSelectedLevel"; }

// Mode 1, level 12 gives "M1levelUnlocked12"; the text between the numbers keeps it apart from
// mode 11, level 2.
std::string LevelUnlocked(int mode, int level) {
  return "M" + std::to_string(mode) + "levelUnlocked" + std::to_string(level);
}

std::string InventoryItemUnlocked(Modes mode, int item) {
  return "Mode_" + std::string(ModeName(mode)) + "_InventoryItemUnlocked" + std::to_string(item);
}

std::string LevelUnlockedById(std::string_view levelId) { return "levelUnlocked_" + std::string(levelId); }

std::string LastSelectedRegionLevel(int region) { return "lastSelectedRegionLevel" + std::to_string(region); }

std::string LastSelectedSubModeLevel(int subMode) { return "lastSelectedSubModeLevel" + std::to_string(subMode); }

}  // namespace game::PrefKeys
