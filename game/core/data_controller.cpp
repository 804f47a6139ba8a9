#include "game/core/data_controller.h"

#include "engine/preference_store.h"
#include "game/core/preference_keys.h"

namespace game {
namespace {

engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

constexpr int kDefaultCoins = 100;
constexpr int kDefaultGold = 0;
constexpr float kDefaultVolume = 1.0f;
constexpr int kDefaultEnergy = 6;

}  // namespace

int DataController::coins() {
  // A negative balance counts as not loaded, so it is read from the store each time.
  if (_coins < 0) _coins = Store().GetInt(PrefKeys::coins, kDefaultCoins);
  return _coins;
}

int DataController::AddCoins(int coin) {
  _coins = coins() + coin;
  Store().SetInt(PrefKeys::coins, _coins);
  coinsChanged.Raise();
  return _coins;
}

int DataController::RemoveCoins(int coin) { return AddCoins(-coin); }

int DataController::golds() {
  if (_gold < 0) _gold = Store().GetInt(PrefKeys::gold, kDefaultGold);
  return _gold;
}

int DataController::AddGold(int gold) {
  _gold = golds() + gold;
  Store().SetInt(PrefKeys::gold, _gold);
  goldChanged.Raise();
  return _gold;
}

int DataController::RemoveGold(int gold) { return AddGold(-gold); }

float DataController::sfxVolume() {
  if (_sfxVolume == -1.0f) _sfxVolume = Store().GetFloat(PrefKeys::sfx, kDefaultVolume);
  return _sfxVolume;
}

void DataController::sfxVolume(float value) {
  if (value == _sfxVolume) return;
  _sfxVolume = value;
  Store().SetFloat(PrefKeys::sfx, value);
  sfxVolumeChanged.Raise(value);
}

float DataController::musicVolume() {
  if (_musicVolume == -1.0f) _musicVolume = Store().GetFloat(PrefKeys::music, kDefaultVolume);
  return _musicVolume;
}

void DataController::musicVolume(float value) {
  if (value == _musicVolume) return;
  _musicVolume = value;
  Store().SetFloat(PrefKeys::music, value);
  musicVolumeChanged.Raise(value);
}

void DataController::SetUnlockLevel(int levelID) {
  Store().SetInt(PrefKeys::LevelUnlocked(lastSelectedGameMode(), levelID + 1), 1);
}

bool DataController::GetUnlockLevel(int levelID) {
  int mode = lastSelectedGameMode();
  if (levelID == 0) Store().SetInt(PrefKeys::LevelUnlocked(mode, 0), 1);
  return Store().HasKey(PrefKeys::LevelUnlocked(mode, levelID));
}

bool DataController::GetUnlockInventoryItem(Modes mode, int itemID) {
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
  Store().SetInt(key, Store().GetInt(key, 0) + 1);
}

int DataController::lastSelectedGameMode() { return Store().GetInt(PrefKeys::lastSelectedGameMode, 0); }
void DataController::lastSelectedGameMode(int mode) { Store().SetInt(PrefKeys::lastSelectedGameMode, mode); }

int DataController::lastSelectedLevel() { return Store().GetInt(PrefKeys::LastSelectedLevel(lastSelectedGameMode()), 0); }
void DataController::lastSelectedLevel(int level) {
  Store().SetInt(PrefKeys::LastSelectedLevel(lastSelectedGameMode()), level);
}

int DataController::lastSelectedInventoryItem() { return Store().GetInt(PrefKeys::lastSelectedInventoryItem, 0); }
void DataController::lastSelectedInventoryItem(int item) { Store().SetInt(PrefKeys::lastSelectedInventoryItem, item); }

int DataController::totalEnergy() { return Store().GetInt(PrefKeys::totalEnergy, kDefaultEnergy); }
void DataController::totalEnergy(int value) { Store().SetInt(PrefKeys::totalEnergy, value); }
std::string DataController::nextEnergyTime() { return Store().GetString(PrefKeys::nextEnergyTime); }
void DataController::nextEnergyTime(std::string_view value) { Store().SetString(PrefKeys::nextEnergyTime, value); }
std::string DataController::nextEnergyAddedTime() { return Store().GetString(PrefKeys::nextEnergyAddedTime); }
void DataController::nextEnergyAddedTime(std::string_view value) {
  Store().SetString(PrefKeys::nextEnergyAddedTime, value);
}

int DataController::lastSelectedRegion() { return Store().GetInt(PrefKeys::lastSelectedRegion, 0); }
void DataController::lastSelectedRegion(int value) { Store().SetInt(PrefKeys::lastSelectedRegion, value); }
int DataController::LastSelectedRegionLevel() {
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
  Store().SetInt(PrefKeys::LastSelectedSubModeLevel(lastSelectedSubMode()), value);
}

}  // namespace game
