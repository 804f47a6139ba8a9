#include "game/game_types.h"

#include "engine/ui_types.h"
#include "game/ads/fire_base_controller.h"
#include "game/ads/interstitial_counter_ad.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_controller.h"
#include "game/core/game_over_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/gameplay_sound_controller.h"
#include "game/core/in_game_controller.h"
#include "game/core/loading_controller.h"
#include "game/core/pause_controller.h"
#include "game/core/scene_mngmt_controller.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterUiTypes(registry);
  registry.Register<DataController>();
  registry.Register<ApplicationController>();
  registry.Register<GameController>();
  registry.Register<GameOverController>();
  registry.Register<GameWinController>();
  registry.Register<PauseController>();
  registry.Register<InGameController>();
  registry.Register<LoadingController>();
  registry.Register<SceneMngmtController>();
  registry.Register<GameplaySoundController>();
  registry.Register<InterstitialCounterAd>();
  registry.Register<FireBaseController>();
}

}  // namespace game
