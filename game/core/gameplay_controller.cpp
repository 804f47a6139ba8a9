/*
 * Fades the level in and counts kills until the level is won. EnemyKilled compares the count with
 * the current level's table entry and, on the deciding kill, schedules LevelCompleted, which hands
 * the win to GameController. The count is static, so Start has to reset it or kills from the
 * previous level would carry over.
 */
#include "game/core/gameplay_controller.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"

namespace game {

void GameplayController::Start() {
  enemiesKilled = 0;
  StartCoroutine(FadeImage());
}

engine::Routine GameplayController::FadeImage() {
  if (platform::tween::TweenAnimation* fade = fadeImg.Get()) fade->gameObject().SetActive(true);
  co_await engine::Wait(kFadeDelay);
  // Fetched again after the wait, as the image may be gone by then.
  platform::tween::TweenAnimation* fade = fadeImg.Get();
  if (fade == nullptr) co_return;
  fade->Restart();
  co_await engine::Wait(fade->Duration());
  if (platform::tween::TweenAnimation* faded = fadeImg.Get()) faded->gameObject().SetActive(false);
}

void GameplayController::EnemyKilled() {
  // Counted before the checks below, so a kill without a controller or table entry still adds to
  // the total but cannot win.
  enemiesKilled += 1;
  engine::Log::Info("total enemies killed " + std::to_string(enemiesKilled));
  if (GameController::instance() == nullptr) return;
  const LevelManager* levels = LevelManager::instance();
  const Levels* level = levels != nullptr ? levels->FindLevel(DataController::lastSelectedGameMode(),
                                                              ApplicationController::SelectedLevel)
                                          : nullptr;
  if (level == nullptr) return;
  // Equality: kills beyond the level's count schedule nothing more.
  if (enemiesKilled == static_cast<int>(level->enemiesPrefabs.size())) Invoke("LevelCompleted", kLevelCompletedDelay);
}

void GameplayController::LevelCompleted() {
  // If the level fails during the delay, displayGameWin refuses this call and the failure stands.
  if (GameController* game = GameController::instance()) game->displayGameWin();
}

const engine::MethodTable* GameplayController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<GameplayController>({
      {"EnemyKilled", &GameplayController::EnemyKilled},
      {"LevelCompleted", &GameplayController::LevelCompleted},
  });
  return &table;
}

void GameplayController::VisitFields(engine::FieldVisitor& v) { engine::Visit(v, "fadeImg", fadeImg); }

}  // namespace game
