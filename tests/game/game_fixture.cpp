/*
 * Overwrites the game statics an earlier test may have left, routes analytics into the fixture's
 * own recorder, and stores the chosen mode and level before the scene that depends on them is
 * loaded.
 */
#include "tests/game/game_fixture.h"

#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_controller.h"
#include "game/core/scene_references.h"
#include "game/game_types.h"

namespace testing_support {

GameFixture::GameFixture() {
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  platform::Analytics::SetSink(&analytics);
  game::ApplicationController::SelectedLevel = 0;
  game::ApplicationController::SelectedControlType = game::ControlType::Sniper;
  game::GameController::gameStatus(game::GameStatus::INGAME);
}

// The recorder is a member and dies with the fixture, so the global pointer to it is cleared
// first.
GameFixture::~GameFixture() { platform::Analytics::SetSink(nullptr); }

void GameFixture::Play(game::Modes mode, int level) {
  game::DataController::lastSelectedGameMode(static_cast<int>(mode));
  game::ApplicationController::SelectedLevel = level;
  world.LoadSceneNow("Gameplay");
  Step(2);
}

engine::GameObject* GameFixture::Player() { return game::SceneReferences::instance()->playerMain.Get(); }

}  // namespace testing_support
