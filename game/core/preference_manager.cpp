/*
 * Reads the ad-removal flag anew on each call; any nonzero value turns ads off.
 */
#include "game/core/preference_manager.h"

#include "engine/prefs/preference_store.h"
#include "game/core/preference_keys.h"

namespace game {

bool PreferenceManager::GetAdsStatus() {
  return engine::PreferenceStore::Current().GetInt(PrefKeys::RemoveAds, 0) == 0;
}

}  // namespace game
