#pragma once
// Every preference key of the game. Composite keys are plain concatenations with numbers in
// decimal; mode names are the member names of Modes.
#include <string>
#include <string_view>

#include "game/core/modes.h"

namespace game::PrefKeys {

inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view gold = "gold";
inline constexpr std::string_view sfx = "sfx";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view lastSelectedGameMode = "lastSelectedGameMode";
inline constexpr std::string_view lastSelectedInventoryItem = "lastSelectedInventoryItem";
inline constexpr std::string_view totalEnergy = "totalEnergy";
inline constexpr std::string_view nextEnergyTime = "nextEnergyTime";
inline constexpr std::string_view nextEnergyAddedTime = "nextEnergyAddedTime";
inline constexpr std::string_view lastSelectedRegion = "lastSelectedRegion";
inline constexpr std::string_view lastSelectedSubMode = "lastSelectedSubMode";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view RemoveAds = "RemoveAds";
inline constexpr std::string_view DoNotShowAds = "DoNotShowAds";

// "M" + mode + "lastSelectedLevel"
std::string LastSelectedLevel(int mode);
// "M" + mode + "levelUnlocked" + level
std::string LevelUnlocked(int mode, int level);
// "Mode_" + mode name + "_InventoryItemUnlocked" + item
std::string InventoryItemUnlocked(Modes mode, int item);
// "levelUnlocked_" + level id
std::string LevelUnlockedById(std::string_view levelId);
// "lastSelectedRegionLevel" + region
std::string LastSelectedRegionLevel(int region);
// "lastSelectedSubModeLevel" + sub-mode
std::string LastSelectedSubModeLevel(int subMode);

}  // namespace game::PrefKeys
