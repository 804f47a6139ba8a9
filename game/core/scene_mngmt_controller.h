#pragma once
// Replaces all loaded scenes by one of the build order; its object survives scene changes.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "game/core/modes.h"

namespace game {

class SceneMngmtController : public engine::Behaviour {
public:
  static SceneMngmtController* instance() { return _instance.Get(); }
  // The first one survives every scene change; a later copy removes its object.
  void Awake() override;

  // Loads the scene named like the member of `i`, replacing all loaded scenes.
  void LoadScene(Scenes i);

private:
  static inline engine::FirstOneWins<SceneMngmtController, engine::WhenGone::LookedUp> _instance;
};

}  // namespace game
