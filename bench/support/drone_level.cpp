/*
 * Prepares the process-wide state for a drone level (log, type registry, current preferences,
 * selected mode and level), then loads the gameplay scene into the world as the last step, once
 * all of that is in place.
 */
#include "bench/support/drone_level.h"

#include "engine/base/log.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/modes.h"
#include "game/core/physics_layers.h"
#include "game/game_types.h"
#include "tests/game/core/game_content.h"

namespace bench_support {

DroneLevel::DroneLevel(int level) : library(testing_support::GameContentRoot()), scenes(library) {
  engine::Log::SetStderr(false);  // soldiers and missiles log their states and impacts
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  engine::PreferenceStore::SetCurrent(&prefs);
  scenes.Install(world);
  game::NamePhysicsLayers(physics.physicsWorld());
  input.Feed().SetScreenSize(kScreen);
  game::DataController::lastSelectedGameMode(static_cast<int>(game::Modes::Drone));
  game::ApplicationController::SelectedLevel = level;
  loaded = world.LoadSceneNow("Gameplay");
}

// Runs before the members are destroyed, so the global pointer is cleared while prefs still
// exists.
DroneLevel::~DroneLevel() { engine::PreferenceStore::SetCurrent(nullptr); }

}  // namespace bench_support
