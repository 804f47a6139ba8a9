#pragma once
// The one play status and its events, the end screens, and the ways out of a level.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"
#include "game/core/game_status.h"

namespace game {

class GameOverController;
class GameWinController;
class LoadingController;

class GameController : public engine::Behaviour {
public:
  using GameStatusHandler = engine::Event<>;
  using Cinematic = engine::Event<>;

  static GameController* instance() { return _instance.Get(); }

  // Static: keeps its last value across scenes and in the menus; INGAME at process start.
  static GameStatus gameStatus() { return _gameStatus; }
  static void gameStatus(GameStatus value);

  void Awake() override { _instance.Claim(this); }
  void Start() override;

  void GameStart();
  void GamePaused();
  void GameResumed();
  void displayGameWin();
  void displayGameOver();
  void GameRestart();
  void Home();
  void Next();

  const engine::MethodTable* GetMethods() const override;

  static inline GameStatusHandler gamePaused;
  static inline GameStatusHandler gameResumed;
  static inline GameStatusHandler gameStarted;
  static inline GameStatusHandler gameEnded;
  static inline GameStatusHandler gameRestarted;
  static inline Cinematic cinematicEvent;  // can be subscribed to; nothing raises it
  // Raised by displayGameWin and displayGameOver after gameEnded (the headless event log listens).
  static inline GameStatusHandler gameWon;
  static inline GameStatusHandler gameFailed;

  // Raised after every status change with the new status (the headless event log listens).
  static inline engine::Event<GameStatus> statusChanged;

  // "Mode_<mode+1>_Level_<level+1>_<outcome>" for the current mode and selected level.
  static std::string LevelEventName(const char* outcome);

private:
  static void StopAmbienceAndCountdown();

  static inline engine::LookedUpWhenGone<GameController> _instance;
  static inline GameStatus _gameStatus = GameStatus::INGAME;

  engine::Ref<GameOverController> _gameOverController;
  engine::Ref<GameWinController> _gameWinController;
  engine::Ref<LoadingController> _loadingController;
};

}  // namespace game
