#pragma once
// The ad switch the ad manager obeys.
namespace game {

class PreferenceManager {
public:
  // True (ads may be shown) while "RemoveAds" reads 0, its default.
  static bool GetAdsStatus();
};

}  // namespace game
