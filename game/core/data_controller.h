#pragma once
// The player's persistent data: balances, volumes, unlocks, last selections and energy values,
// all in the preference store. Balances and volumes are cached per object (-1 = not loaded).
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"
#include "game/core/modes.h"

namespace game {

class DataController : public engine::Behaviour {
public:
  // Callback types of the change events.
  using CoinChangedDelegate = engine::Event<>;
  using GoldChangedDelegate = engine::Event<>;
  using sfxVolumeChangedDelegate = engine::Event<float>;
  using musicVolumeChangedDelegate = engine::Event<float>;

  static DataController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  int coins();
  int AddCoins(int coin);
  int RemoveCoins(int coin);
  int golds();
  int AddGold(int gold);
  int RemoveGold(int gold);

  float sfxVolume();
  void sfxVolume(float value);
  float musicVolume();
  void musicVolume(float value);

  // The keys below hold no cache, so they need no instance.
  // Opens the level after `levelID` in the current mode (called with the level just won).
  static void SetUnlockLevel(int levelID);
  // Level 0 of every mode is always open: asking for it writes its key.
  static bool GetUnlockLevel(int levelID);
  static bool GetUnlockInventoryItem(Modes mode, int itemID);
  static void SetUnlockInventoryItem(Modes mode, int itemID);
  static bool GetUnlockLevel(std::string_view levelID);
  static void SetUnlockLevel(std::string_view levelID);

  static int lastSelectedGameMode();
  static void lastSelectedGameMode(int mode);
  static int lastSelectedGameModes() { return lastSelectedGameMode(); }
  static void lastSelectedGameModes(int mode) { lastSelectedGameMode(mode); }
  // The current mode's last level ("M" + mode + "lastSelectedLevel").
  static int lastSelectedLevel();
  static void lastSelectedLevel(int level);
  static int lastSelectedInventoryItem();
  static void lastSelectedInventoryItem(int item);

  static int totalEnergy();
  static void totalEnergy(int value);
  static std::string nextEnergyTime();
  static void nextEnergyTime(std::string_view value);
  static std::string nextEnergyAddedTime();
  static void nextEnergyAddedTime(std::string_view value);

  static int lastSelectedRegion();
  static void lastSelectedRegion(int value);
  static int LastSelectedRegionLevel();
  static void LastSelectedRegionLevel(int value);
  static int lastSelectedSubMode();
  static void lastSelectedSubMode(int value);
  static int LastSelectedSubModeLevel();
  static void LastSelectedSubModeLevel(int value);

  // Static so a subscriber registers once, whichever object is current.
  static inline CoinChangedDelegate coinsChanged;
  static inline GoldChangedDelegate goldChanged;
  static inline sfxVolumeChangedDelegate sfxVolumeChanged;
  static inline musicVolumeChangedDelegate musicVolumeChanged;

private:
  static inline engine::LookedUpWhenGone<DataController> _instance;
  int _coins = -1;
  int _gold = -1;
  float _sfxVolume = -1.0f;
  float _musicVolume = -1.0f;
};

}  // namespace game
