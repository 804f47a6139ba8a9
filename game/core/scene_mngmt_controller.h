#pragma once
// Replaces all loaded scenes by one of the build order; its object survives scene changes.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "game/core/modes.h"

namespace game {

class SceneMngmtController : public engine::Behaviour {
public:
  static SceneMngmtController* instance() { return _instance.Get(); }
  void Awake() override;

  // Loads the scene named like the member of `i`, replacing all loaded scenes.
  void LoadScene(Scenes i);

private:
  static inline engine::SceneSingleton<SceneMngmtController> _instance;
};

}  // namespace game
