/*
 * Switches the countdown off and exposes its fields to the field visitor.
 */
#include "game/ads/interstitial_counter_ad.h"

namespace game {

void InterstitialCounterAd::DisableCounterAd() {
  enableInterstitialTimerAd = false;
  // Only the Canvas component is disabled; its game object stays active.
  if (engine::Canvas* c = canvas.Get()) c->enabled(false);
}

void InterstitialCounterAd::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "enableInterstitialTimerAd", enableInterstitialTimerAd);
  engine::Visit(v, "allowedToPlay", allowedToPlay);
  engine::Visit(v, "canvas", canvas);
}

}  // namespace game
