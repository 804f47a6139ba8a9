#include "tests/game/game_fixture.h"

#include "game/core/application_controller.h"
#include "game/core/game_controller.h"
#include "game/game_types.h"

namespace testing_support {

GameFixture::GameFixture() {
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  platform::Analytics::SetSink(&analytics);
  game::ApplicationController::SelectedLevel = 0;
  game::ApplicationController::SelectedControlType = game::ControlType::Sniper;
  game::GameController::gameStatus(game::GameStatus::INGAME);
}

GameFixture::~GameFixture() { platform::Analytics::SetSink(nullptr); }

}  // namespace testing_support
