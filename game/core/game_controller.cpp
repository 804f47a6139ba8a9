/*
 * Turns the start, pause, resume and end of a level into status changes followed by events. The
 * status is static and outlives the controller, while the ended flag belongs to one controller.
 * Both endings pass the same gate, set the status, show their screen, then raise the general event
 * before the specific one. The ways out of a level go through the loading controller.
 */
#include "game/core/game_controller.h"

#include "engine/base/log.h"
#include "engine/core/method_table.h"
#include "game/ads/fire_base_controller.h"
#include "game/ads/interstitial_counter_ad.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_over_controller.h"
#include "game/core/game_win_controller.h"
#include "game/core/gameplay_sound_controller.h"
#include "game/core/loading_controller.h"

namespace game {

// Stores the value before raising, so a listener that reads gameStatus() already sees it. Setting
// the same status again raises the event again.
void GameController::gameStatus(GameStatus value) {
  _gameStatus = value;
  statusChanged.Raise(value);
}

// Mode and level are stored from 0 and reported from 1: mode 0, level 4 and "Completed" give
// "Mode_1_Level_5_Completed".
std::string GameController::LevelEventName(const char* outcome) {
  return "Mode_" + std::to_string(DataController::lastSelectedGameMode() + 1) + "_Level_" +
         std::to_string(ApplicationController::SelectedLevel + 1) + "_" + outcome;
}

void GameController::Start() {
  // If one of these lookups finds nothing, the methods below skip that screen and still do the
  // rest of their work.
  _gameOverController = GameOverController::instance();
  _gameWinController = GameWinController::instance();
  _loadingController = LoadingController::instance();
  GameStart();
  FireBaseController::CustomEvent(LevelEventName("Started"));
}

void GameController::GameStart() {
  gameStatus(GameStatus::INGAME);
  gameStarted.Raise();
}

void GameController::StopAmbienceAndCountdown() {
  if (auto* sound = GameplaySoundController::instance()) sound->DisableRandomSounds();
  if (auto* counter = InterstitialCounterAd::instance()) counter->DisableCounterAd();
}

void GameController::GamePaused() {
  gameStatus(GameStatus::PAUSED);
  gamePaused.Raise();
  StopAmbienceAndCountdown();
}

void GameController::GameResumed() {
  // Only a paused level returns to INGAME; a resume call during GAMEOVER leaves the status alone
  // and raises no event.
  if (_gameStatus == GameStatus::PAUSED) {
    gameStatus(GameStatus::INGAME);
    gameResumed.Raise();
  }
  if (auto* sound = GameplaySoundController::instance()) sound->EnableRandomSounds();
  if (auto* counter = InterstitialCounterAd::instance()) counter->enableInterstitialTimerAd = true;
}

bool GameController::EndLevelOnce(const char* call) {
  if (!_levelEnded) {
    // Set before the caller does anything else, so a listener that ends the level again from
    // within an event is refused too.
    _levelEnded = true;
    return true;
  }
  engine::Log::Info(std::string("GameController: ") + call + " after the level ended; nothing changes");
  return false;
}

void GameController::displayGameWin() {
  if (!EndLevelOnce("displayGameWin")) return;
  gameStatus(GameStatus::GAMEOVER);  // a won level is GAMEOVER too, never GAMEWIN
  // The win screen pays the reward in display(), so listeners of the two events below run after
  // the payment.
  if (auto* win = _gameWinController.Get()) win->display();
  gameEnded.Raise();
  gameWon.Raise();
  // Takes the level just won, not the next one; adding 1 here would open a level too far.
  DataController::SetUnlockLevel(ApplicationController::SelectedLevel);
  StopAmbienceAndCountdown();
  FireBaseController::CustomEvent(LevelEventName("Completed"));
}

void GameController::displayGameOver() {
  if (!EndLevelOnce("displayGameOver")) return;
  gameStatus(GameStatus::GAMEOVER);
  if (auto* over = _gameOverController.Get()) over->display();
  gameEnded.Raise();
  gameFailed.Raise();
  StopAmbienceAndCountdown();
  FireBaseController::CustomEvent(LevelEventName("Failed"));
}

void GameController::GameRestart() {
  // SelectedLevel stays as it is, so the Gameplay scene comes up with the same level selected.
  gameRestarted.Raise();
  if (auto* loading = _loadingController.Get()) loading->display(Scenes::Gameplay);
}

void GameController::Home() {
  if (auto* loading = _loadingController.Get()) loading->display(Scenes::Mainmenu);
}

void GameController::Next() {
  // Expects a following level to exist; the win screen hides its next button when the level table
  // has none. The new selection is set and stored before the scene is requested, so the load
  // starts with it in place.
  ApplicationController::SelectedLevel += 1;
  DataController::lastSelectedLevel(ApplicationController::SelectedLevel);
  if (auto* loading = _loadingController.Get()) loading->display(Scenes::Gameplay);
}

const engine::MethodTable* GameController::GetMethods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<GameController>({
      {"GameStart", &GameController::GameStart},
      {"GamePaused", &GameController::GamePaused},
      {"GameResumed", &GameController::GameResumed},
      {"displayGameWin", &GameController::displayGameWin},
      {"displayGameOver", &GameController::displayGameOver},
      {"GameRestart", &GameController::GameRestart},
      {"Home", &GameController::Home},
      {"Next", &GameController::Next},
  });
  return &table;
}

}  // namespace game
