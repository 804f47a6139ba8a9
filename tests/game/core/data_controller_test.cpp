/*
 * Checks that the player's saved progress and settings are read and written under the expected
 * preference keys, with the right defaults, events and caching. The selected mode is shared state:
 * level keys are built from it when they are used, so the tests select a mode before they touch a
 * level. Coins are also cached in each DataController object, which is why some tests write to the
 * store behind its back to see which of the two is read. The static functions work on the store
 * without an object at hand.
 */
#include "game/core/data_controller.h"

#include <gtest/gtest.h>

#include "game/core/application_controller.h"
#include "game/core/preference_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using game::DataController;
using testing_support::EventCounter;

class DataControllerTest : public testing_support::GameFixture {
protected:
  // Made anew for every test, so its cache starts out empty.
  DataController& data = world.CreateObject("Data").AddComponent<DataController>();
};

TEST_F(DataControllerTest, FirstLaunchReadsTheDefaults) {
  EXPECT_EQ(data.coins(), 100);
  EXPECT_EQ(data.golds(), 0);
  EXPECT_EQ(data.sfxVolume(), 1.0f);
  EXPECT_EQ(data.musicVolume(), 1.0f);
  EXPECT_EQ(DataController::lastSelectedGameMode(), 0);
  EXPECT_EQ(DataController::totalEnergy(), 6);
  EXPECT_EQ(DataController::nextEnergyTime(), "");
  EXPECT_EQ(DataController::nextEnergyAddedTime(), "");
  EXPECT_EQ(DataController::lastSelectedInventoryItem(), 0);
  // Ads count as on while nothing has been stored about them.
  EXPECT_TRUE(game::PreferenceManager::GetAdsStatus());
}

TEST_F(DataControllerTest, InstanceIsTheObjectMadeLast) {
  EXPECT_EQ(DataController::instance(), &data);
  auto& second = world.CreateObject("Data2").AddComponent<DataController>();
  // Both objects are alive here, and the newer one takes over as the instance without the first
  // being destroyed.
  EXPECT_EQ(DataController::instance(), &second);
  world.Destroy(second.gameObject());
  Step();
  EXPECT_EQ(DataController::instance(), &data);  // looked up again once the cached one is gone
}

TEST_F(DataControllerTest, FirstLevelOfEveryModeIsAlwaysOpen) {
  EXPECT_FALSE(prefs.HasKey("M0levelUnlocked0"));
  // The query itself stores the unlock: the key is absent before this call and holds 1 after it.
  EXPECT_TRUE(DataController::GetUnlockLevel(0));
  EXPECT_EQ(prefs.GetInt("M0levelUnlocked0"), 1);
  EXPECT_FALSE(DataController::GetUnlockLevel(1));
  // Takes the level that was won and opens the one after it, so winning level 0 writes the key for
  // level 1.
  DataController::SetUnlockLevel(0);  // level 0 won
  EXPECT_TRUE(DataController::GetUnlockLevel(1));
}

TEST_F(DataControllerTest, UnlockKeysArePerMode) {
  struct Case {
    int mode;
    int wonLevel;
    const char* key;
  };
  // The number in each key is one above the level won: winning level 4 in mode 1 writes
  // "M1levelUnlocked5".
  for (const Case& c :
       {Case{1, 4, "M1levelUnlocked5"}, Case{2, 3, "M2levelUnlocked4"}, Case{0, 0, "M0levelUnlocked1"}}) {
    DataController::lastSelectedGameMode(c.mode);
    DataController::SetUnlockLevel(c.wonLevel);
    EXPECT_EQ(prefs.GetInt(c.key), 1) << c.key;
  }
  // Starts from an empty store, so that the last check can only fail if the win in mode 0 leaks
  // into mode 2.
  prefs.DeleteAll();
  DataController::lastSelectedGameMode(0);
  DataController::SetUnlockLevel(0);
  DataController::lastSelectedGameMode(2);
  EXPECT_FALSE(DataController::GetUnlockLevel(1));
}

TEST_F(DataControllerTest, FirstInventoryItemIsAlwaysOwned) {
  EXPECT_TRUE(DataController::GetUnlockInventoryItem(game::Modes::Story, 0));
  EXPECT_TRUE(prefs.HasKey("Mode_Story_InventoryItemUnlocked0"));
  EXPECT_FALSE(DataController::GetUnlockInventoryItem(game::Modes::Tank, 2));
  // Unlike the level version, this unlocks the very item it is given and not the one after it. The
  // mode is passed in and not taken from the selected one.
  DataController::SetUnlockInventoryItem(game::Modes::Tank, 2);
  EXPECT_TRUE(DataController::GetUnlockInventoryItem(game::Modes::Tank, 2));
  EXPECT_FALSE(DataController::GetUnlockInventoryItem(game::Modes::Artillery, 2));
}

TEST_F(DataControllerTest, TextLevelIdsCountTheirUnlocks) {
  EXPECT_FALSE(DataController::GetUnlockLevel("desert"));
  DataController::SetUnlockLevel("desert");
  // The repeat is deliberate: each unlock adds one to the stored number, and the key carries no
  // mode prefix.
  DataController::SetUnlockLevel("desert");
  EXPECT_TRUE(DataController::GetUnlockLevel("desert"));
  EXPECT_EQ(prefs.GetInt("levelUnlocked_desert"), 2);
}

TEST_F(DataControllerTest, VolumeEventsOnlyOnChange) {
  EventCounter<float> changed(DataController::sfxVolumeChanged);
  // Starts at a value that is not a valid volume, so an event that never came can't pass for one.
  float received = -1.0f;
  auto id = DataController::sfxVolumeChanged.Subscribe(std::function<void(float)>([&](float v) { received = v; }));
  int writes = 0;
  prefs.SetWriteListener([&](std::string_view, const engine::PrefValue&) { ++writes; });

  // Reading the volume and setting it to the same value must neither raise the event nor write to
  // the store, not even to save the default.
  data.sfxVolume(data.sfxVolume());  // the current value
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(writes, 0);

  data.sfxVolume(0.25f);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(received, 0.25f);
  EXPECT_EQ(prefs.GetFloat("sfx"), 0.25f);
  EXPECT_EQ(writes, 1);
  // The event is static and outlives the test, and both callbacks refer to local variables, so
  // they have to go before those do.
  DataController::sfxVolumeChanged.Unsubscribe(id);
  prefs.SetWriteListener({});
}

TEST_F(DataControllerTest, MusicVolumeHasItsOwnKeyAndEvent) {
  EventCounter<float> music(DataController::musicVolumeChanged);
  EventCounter<float> sfx(DataController::sfxVolumeChanged);
  data.musicVolume(0.5f);
  EXPECT_EQ(music.count, 1);
  EXPECT_EQ(sfx.count, 0);
  EXPECT_EQ(prefs.GetFloat("music"), 0.5f);
  // Setting one volume must not store the other, even with its default.
  EXPECT_FALSE(prefs.HasKey("sfx"));
}

TEST_F(DataControllerTest, BalancesChangeStoreAndRaise) {
  EventCounter<> coins(DataController::coinsChanged);
  EventCounter<> gold(DataController::goldChanged);
  // Starts from the default of 100 coins, so the result is 130. Gold starts at 0, gains 5 and
  // loses 2, which makes two gold events against one for coins.
  EXPECT_EQ(data.AddCoins(30), 130);
  EXPECT_EQ(data.AddGold(5), 5);
  EXPECT_EQ(data.RemoveGold(2), 3);
  EXPECT_EQ(prefs.GetInt("coins"), 130);
  EXPECT_EQ(prefs.GetInt("gold"), 3);
  EXPECT_EQ(coins.count, 1);
  EXPECT_EQ(gold.count, 2);
}

TEST_F(DataControllerTest, NegativeCoinBalanceIsReadFromTheStoreEachTime) {
  EventCounter<> coins(DataController::coinsChanged);
  // The balance is not held at zero: 100 - 150 is stored and returned as -50.
  EXPECT_EQ(data.RemoveCoins(150), -50);
  EXPECT_EQ(prefs.GetInt("coins"), -50);
  EXPECT_EQ(coins.count, 1);
  EXPECT_EQ(data.coins(), -50);
  prefs.SetInt("coins", 70);  // a negative cache counts as not loaded
  EXPECT_EQ(data.coins(), 70);
  prefs.SetInt("coins", 80);  // a positive cache is kept
  EXPECT_EQ(data.coins(), 70);
}

TEST_F(DataControllerTest, NewObjectStartsWithAnEmptyCache) {
  data.AddCoins(50);
  // Written past the object, whose cache holds 150. A new object has nothing cached and reads 999,
  // while the old one goes on returning its own number.
  prefs.SetInt("coins", 999);
  auto& next = world.CreateObject("Next").AddComponent<DataController>();
  EXPECT_EQ(next.coins(), 999);
  EXPECT_EQ(data.coins(), 150);
}

TEST_F(DataControllerTest, LastSelectedLevelFollowsTheMode) {
  DataController::lastSelectedGameMode(1);
  DataController::lastSelectedLevel(3);
  EXPECT_EQ(prefs.GetInt("M1lastSelectedLevel"), 3);
  // A second setter for the same selection: the level stored next goes under the prefix "M4".
  DataController::lastSelectedGameModes(4);
  EXPECT_EQ(DataController::lastSelectedLevel(), 0);
  DataController::lastSelectedLevel(7);
  EXPECT_EQ(prefs.GetInt("M4lastSelectedLevel"), 7);
  // Going back to mode 1 brings back its level 3, so the choice made in mode 4 did not overwrite
  // it.
  DataController::lastSelectedGameMode(1);
  EXPECT_EQ(DataController::lastSelectedLevel(), 3);
}

TEST_F(DataControllerTest, RegionAndSubModeLevelsEmbedTheirSelection) {
  DataController::lastSelectedRegion(2);
  // The number of the selected region ends the key, so the region has to be chosen first. Region
  // 3, picked further down, has nothing stored and reads 0.
  DataController::LastSelectedRegionLevel(5);
  DataController::lastSelectedSubMode(1);
  DataController::LastSelectedSubModeLevel(9);
  EXPECT_EQ(prefs.GetInt("lastSelectedRegion"), 2);
  EXPECT_EQ(prefs.GetInt("lastSelectedRegionLevel2"), 5);
  EXPECT_EQ(prefs.GetInt("lastSelectedSubModeLevel1"), 9);
  DataController::lastSelectedRegion(3);
  EXPECT_EQ(DataController::LastSelectedRegionLevel(), 0);
}

TEST_F(DataControllerTest, EnergyValuesArePlainKeys) {
  DataController::totalEnergy(2);
  // The times are kept as text and come back exactly as they were given.
  DataController::nextEnergyTime("12/23/2026 08:00:00");
  DataController::nextEnergyAddedTime("12/23/2026 08:30:00");
  EXPECT_EQ(prefs.GetInt("totalEnergy"), 2);
  EXPECT_EQ(DataController::nextEnergyTime(), "12/23/2026 08:00:00");
  EXPECT_EQ(prefs.GetString("nextEnergyAddedTime"), "12/23/2026 08:30:00");
}

TEST_F(DataControllerTest, ApplicationControllerForwardsToTheSameKeys) {
  using game::ApplicationController;
  ApplicationController::SelectedGameMode(2);
  // Comes after the mode is selected, because the level goes under that mode's key, here
  // "M2lastSelectedLevel".
  ApplicationController::LastSelectedLevel(4);
  ApplicationController::SelectedInventoryItem(1);
  EXPECT_EQ(DataController::lastSelectedGameMode(), 2);
  EXPECT_EQ(prefs.GetInt("M2lastSelectedLevel"), 4);
  EXPECT_EQ(prefs.GetInt("lastSelectedInventoryItem"), 1);
  // SelectedLevel is separate from the stored last level and stays 0 although 4 was just saved.
  EXPECT_EQ(ApplicationController::SelectedLevel, 0);
  EXPECT_EQ(ApplicationController::SelectedControlType, game::ControlType::Sniper);
}

TEST_F(DataControllerTest, RemoveAdsSwitchesAdsOff) {
  // The stored flag has the opposite sense of the answer: 1 means no ads, and 0 gives the same
  // result as no key at all.
  prefs.SetInt("RemoveAds", 1);
  EXPECT_FALSE(game::PreferenceManager::GetAdsStatus());
  prefs.SetInt("RemoveAds", 0);
  EXPECT_TRUE(game::PreferenceManager::GetAdsStatus());
}

}  // namespace
