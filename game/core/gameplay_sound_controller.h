/*
 * Keeps one on/off switch for random sounds on a scene-wide instance. Enabling and disabling just
 * write the flag; no sound is started here.
 */
#pragma once
// Music and the random battlefield ambience of the gameplay scene.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"

namespace game {

class GameplaySoundController : public engine::Behaviour {
public:
  static GameplaySoundController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  void EnableRandomSounds() { playRandomSounds = true; }
  void DisableRandomSounds() { playRandomSounds = false; }

  void VisitFields(engine::FieldVisitor& v) override;

  // Stays off until a caller or a field visitor sets it.
  bool playRandomSounds = false;

private:
  static inline engine::LookedUpWhenGone<GameplaySoundController> _instance;
};

}  // namespace game
