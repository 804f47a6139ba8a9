/*
 * Keeps the flags and the canvas of the countdown for other code to read and switch. Awake claims
 * the shared instance, through which callers reach it.
 */
#pragma once
// The in-level interstitial countdown.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas.h"

namespace game {

class InterstitialCounterAd : public engine::Behaviour {
public:
  static InterstitialCounterAd* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  // Sets the flag alone; a canvas hidden by DisableCounterAd stays hidden until something else
  // enables it.
  void EnableCounterAd() { enableInterstitialTimerAd = true; }
  // Pauses the countdown and hides its panel.
  void DisableCounterAd();

  void VisitFields(engine::FieldVisitor& v) override;

  bool enableInterstitialTimerAd = false;
  bool allowedToPlay = false;
  engine::Ref<engine::Canvas> canvas;

private:
  static inline engine::LookedUpWhenGone<InterstitialCounterAd> _instance;
};

}  // namespace game
