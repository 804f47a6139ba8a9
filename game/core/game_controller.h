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
  // A level ends once: the first of displayGameWin and displayGameOver in a level takes effect;
  // a later call logs one info line and changes nothing (no second reward, unlock or event).
  void displayGameWin();
  void displayGameOver();
  bool levelEnded() const { return _levelEnded; }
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
  // True for the first end of this level; logs the refused `call` otherwise.
  bool EndLevelOnce(const char* call);

  static inline engine::LookedUpWhenGone<GameController> _instance;
  static inline GameStatus _gameStatus = GameStatus::INGAME;

  engine::Ref<GameOverController> _gameOverController;
  engine::Ref<GameWinController> _gameWinController;
  engine::Ref<LoadingController> _loadingController;
  // Each level's Gameplay scene brings its own controller, so a new level starts open.
  bool _levelEnded = false;
};

}  // namespace game
