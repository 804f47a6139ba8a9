#pragma once
// The selection of the level being played: the level and control type live in memory only,
// the rest forwards to the persisted selections of DataController.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "game/core/modes.h"

namespace game {

class ApplicationController : public engine::Behaviour {
public:
  static ApplicationController* instance() { return _instance.Get(); }
  void Awake() override { _instance.Claim(this); }

  // Index of the level being played in the current mode; 0 at process start.
  static inline int SelectedLevel = 0;
  // Set by the control-type scene as it loads (LevelControlType) and by the control-type
  // switcher; Sniper at process start.
  static inline ControlType SelectedControlType = ControlType::Sniper;

  // Forwarders to DataController's keys; they hold nothing of their own.
  static int SelectedGameMode();
  static void SelectedGameMode(int mode);
  static int LastSelectedLevel();
  static void LastSelectedLevel(int level);
  static int SelectedInventoryItem();
  static void SelectedInventoryItem(int item);

private:
  static inline engine::LookedUpWhenGone<ApplicationController> _instance;
};

}  // namespace game
