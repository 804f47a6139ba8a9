/*
 * Reads and writes the player's progress, balances, volumes and selections in the preference
 * store. Coins, gold and volumes are cached in static fields and raise an event when written; the
 * other values go to the store on each call. Several keys are built from another stored selection,
 * such as the level from the game mode, so that selection must be set before the value that
 * depends on it.
 */
#include "game/core/data_controller.h"

#include "engine/prefs/preference_store.h"
#include "game/core/preference_keys.h"

namespace game {
namespace {

// Asked for on each use instead of being held, so calls follow whichever store is current.
engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

constexpr int kDefaultCoins = 100;
constexpr int kDefaultGold = 0;
constexpr float kDefaultVolume = 1.0f;
constexpr int kDefaultEnergy = 6;

// A balance cached in `cache` (negative: not read yet, so a negative stored balance is read
// again each time) and kept under `key`.
int Balance(int& cache, std::string_view key, int defaultValue) {
  // After the first read the cache answers, so a balance written to the store by other means goes
  // unnoticed.
  if (cache < 0) cache = Store().GetInt(key, defaultValue);
  return cache;
}

int AddToBalance(int& cache, std::string_view key, int defaultValue, int amount, engine::Event<>& changed) {
  // Goes through Balance so that the amount is added to the stored figure and not to the "not read
  // yet" mark: with no coins stored, adding 50 gives 150. The result has no lower limit, so
  // whether a removal is affordable is for the caller to settle.
  cache = Balance(cache, key, defaultValue) + amount;
  Store().SetInt(key, cache);
  // Raised after the cache and the store are written, so a handler that asks for the balance gets
  // the new one. As cache is a reference, the return value includes whatever a handler added.
  changed.Raise();
  return cache;
}

// A volume cached in `cache` (-1: not read yet) and kept under `key`.
float Volume(float& cache, std::string_view key) {
  // An exact comparison works here because -1 is represented exactly in a float.
  if (cache == -1.0f) cache = Store().GetFloat(key, kDefaultVolume);
  return cache;
}

void SetVolume(float& cache, std::string_view key, float value, engine::Event<float>& changed) {
  // Before the first read the cache holds the -1 mark, so a first set is written and announced
  // even if the store already has that value.
  if (value == cache) return;
  cache = value;
  Store().SetFloat(key, value);
  changed.Raise(value);
}

}  // namespace

int DataController::coins() { return Balance(_coins, PrefKeys::coins, kDefaultCoins); }
int DataController::AddCoins(int coin) {
  return AddToBalance(_coins, PrefKeys::coins, kDefaultCoins, coin, coinsChanged);
}
// A removal is a negative addition, so it shares the store write and the coinsChanged event.
int DataController::RemoveCoins(int coin) { return AddCoins(-coin); }

int DataController::golds() { return Balance(_gold, PrefKeys::gold, kDefaultGold); }
int DataController::AddGold(int gold) { return AddToBalance(_gold, PrefKeys::gold, kDefaultGold, gold, goldChanged); }
int DataController::RemoveGold(int gold) { return AddGold(-gold); }

float DataController::sfxVolume() { return Volume(_sfxVolume, PrefKeys::sfx); }
void DataController::sfxVolume(float value) { SetVolume(_sfxVolume, PrefKeys::sfx, value, sfxVolumeChanged); }

float DataController::musicVolume() { return Volume(_musicVolume, PrefKeys::music); }
void DataController::musicVolume(float value) { SetVolume(_musicVolume, PrefKeys::music, value, musicVolumeChanged); }

void DataController::SetUnlockLevel(int levelID) {
  // Unlocks the level after the one given: passing 3 writes the key of level 4 in the selected
  // mode.
  Store().SetInt(PrefKeys::LevelUnlocked(lastSelectedGameMode(), levelID + 1), 1);
}

bool DataController::GetUnlockLevel(int levelID) {
  int mode = lastSelectedGameMode();
  // Level 0 is open in every mode. Asking about it writes its key, so this query can change the
  // store.
  if (levelID == 0) Store().SetInt(PrefKeys::LevelUnlocked(mode, 0), 1);
  // The key's presence is what counts, not its value; storing 0 would not lock the level again.
  return Store().HasKey(PrefKeys::LevelUnlocked(mode, levelID));
}

bool DataController::GetUnlockInventoryItem(Modes mode, int itemID) {
  // As with levels, item 0 of each mode is unlocked by the first question about it.
  if (itemID == 0) SetUnlockInventoryItem(mode, 0);
  return Store().HasKey(PrefKeys::InventoryItemUnlocked(mode, itemID));
}

void DataController::SetUnlockInventoryItem(Modes mode, int itemID) {
  Store().SetInt(PrefKeys::InventoryItemUnlocked(mode, itemID), 1);
}

bool DataController::GetUnlockLevel(std::string_view levelID) {
  return Store().HasKey(PrefKeys::LevelUnlockedById(levelID));
}

void DataController::SetUnlockLevel(std::string_view levelID) {
  std::string key = PrefKeys::LevelUnlockedById(levelID);
  // Counts the calls, 1 and then 2, and marks the given level itself, unlike the numeric overload,
  // which marks the next one. The matching query looks only at whether the key exists.
  Store().SetInt(key, Store().GetInt(key, 0) + 1);
}

int DataController::lastSelectedGameMode() { return Store().GetInt(PrefKeys::lastSelectedGameMode, 0); }
void DataController::lastSelectedGameMode(int mode) { Store().SetInt(PrefKeys::lastSelectedGameMode, mode); }

int DataController::lastSelectedLevel() {
  // Each game mode remembers its own level, so changing the mode changes the answer without any
  // write to the level.
  return Store().GetInt(PrefKeys::LastSelectedLevel(lastSelectedGameMode()), 0);
}
void DataController::lastSelectedLevel(int level) {
  Store().SetInt(PrefKeys::LastSelectedLevel(lastSelectedGameMode()), level);
}

int DataController::lastSelectedInventoryItem() { return Store().GetInt(PrefKeys::lastSelectedInventoryItem, 0); }
void DataController::lastSelectedInventoryItem(int item) { Store().SetInt(PrefKeys::lastSelectedInventoryItem, item); }

int DataController::totalEnergy() { return Store().GetInt(PrefKeys::totalEnergy, kDefaultEnergy); }
void DataController::totalEnergy(int value) { Store().SetInt(PrefKeys::totalEnergy, value); }
// The energy times are kept as text and are neither parsed nor checked here; their format is up to
// the callers.
std::string DataController::nextEnergyTime() { return Store().GetString(PrefKeys::nextEnergyTime); }
void DataController::nextEnergyTime(std::string_view value) { Store().SetString(PrefKeys::nextEnergyTime, value); }
std::string DataController::nextEnergyAddedTime() { return Store().GetString(PrefKeys::nextEnergyAddedTime); }
void DataController::nextEnergyAddedTime(std::string_view value) {
  Store().SetString(PrefKeys::nextEnergyAddedTime, value);
}

int DataController::lastSelectedRegion() { return Store().GetInt(PrefKeys::lastSelectedRegion, 0); }
void DataController::lastSelectedRegion(int value) { Store().SetInt(PrefKeys::lastSelectedRegion, value); }
int DataController::LastSelectedRegionLevel() {
  // Kept per region, so the result follows the region selected at the time of the call.
  return Store().GetInt(PrefKeys::LastSelectedRegionLevel(lastSelectedRegion()), 0);
}
void DataController::LastSelectedRegionLevel(int value) {
  Store().SetInt(PrefKeys::LastSelectedRegionLevel(lastSelectedRegion()), value);
}
int DataController::lastSelectedSubMode() { return Store().GetInt(PrefKeys::lastSelectedSubMode, 0); }
void DataController::lastSelectedSubMode(int value) { Store().SetInt(PrefKeys::lastSelectedSubMode, value); }
int DataController::LastSelectedSubModeLevel() {
  return Store().GetInt(PrefKeys::LastSelectedSubModeLevel(lastSelectedSubMode()), 0);
}
void DataController::LastSelectedSubModeLevel(int value) {
  // Filed under the current sub-mode; select the sub-mode first, or the level lands under the
  // previous one.
  Store().SetInt(PrefKeys::LastSelectedSubModeLevel(lastSelectedSubMode()), value);
}

}  // namespace game
