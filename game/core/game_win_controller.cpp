/*
 * Pays the level reward and presents the win in two stages. display() settles the balance, the
 * texts and the next button at once, then starts a coroutine that shows the banner, waits, and
 * swaps it for the results panel. Each display() call pays again; the rule of one payment per
 * level is kept by GameController, which lets only the first end through.
 */
#include "game/core/game_win_controller.h"

#include "engine/base/random.h"
#include "engine/core/field_visitor.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"
#include "game/core/game_controller.h"
#include "game/core/level_manager.h"

namespace game {

void GameWinController::OnEnable() { GameController::gameEnded.Subscribe(this, &GameWinController::endedClicked); }

void GameWinController::OnDisable() { GameController::gameEnded.Unsubscribe(this, &GameWinController::endedClicked); }

void GameWinController::display() {
  int balance = 0;
  if (DataController* data = DataController::instance()) {
    // Read before paying, because the event reports both balances: 250 coins give 250 and 350.
    const int before = data->coins();
    balance = data->AddCoins(kLevelReward);
    rewardPaid.Raise(before, balance);
  }
  if (auto* t = levelRewardTxt.Get()) t->text = std::to_string(kLevelReward);
  if (auto* t = totalGoldTxt.Get()) t->text = std::to_string(balance);
  // The last level of a mode has no entry after it in the table; without a table the button
  // stays as authored.
  if (const LevelManager* levels = LevelManager::instance(); levels != nullptr && nextButton) {
    const int mode = DataController::lastSelectedGameMode();
    // With level 9 selected this looks for entry 10, and a null result hides the button.
    nextButton->SetActive(levels->FindLevel(mode, ApplicationController::SelectedLevel + 1) != nullptr);
  }
  StartCoroutine(DisplayCongratsText());
}

void GameWinController::hide() {
  if (auto* c = containerGO.Get()) c->enabled(false);
}

engine::Routine GameWinController::DisplayCongratsText() {
  if (!randomCongratsStrings.empty()) {
    // Indexing relies on Range leaving out its upper bound: three strings give 0, 1 or 2. The
    // check above keeps an empty list out.
    int k = engine::Random::Global().Range(0, static_cast<int>(randomCongratsStrings.size()));
    const std::string& chosen = randomCongratsStrings[static_cast<size_t>(k)];
    if (auto* t = congratsText.Get()) t->text = chosen;
    if (auto* t = resultsCongratsText.Get()) t->text = chosen;
  }
  double hold = kBannerHold;
  // Activated before the tween restarts, since the tween's own object may be the banner.
  if (engine::GameObject* banner = Banner()) banner->SetActive(true);
  if (auto* popIn = congratsTextParent.Get()) {
    popIn->Restart();
    // The hold counts from the end of the tween: a 0.5 s tween gives 2.5 s in all, no tween gives
    // 2 s.
    hold += popIn->Duration();
  }
  co_await engine::Wait(hold);
  // Looked up again because the objects may have gone during the wait.
  if (engine::GameObject* banner = Banner()) banner->SetActive(false);
  if (auto* c = containerGO.Get()) c->enabled(true);
}

engine::GameObject* GameWinController::Banner() const {
  if (engine::GameObject* banner = congratsBanner.Get()) return banner;
  const platform::tween::TweenAnimation* popIn = congratsTextParent.Get();
  return popIn != nullptr ? &popIn->gameObject() : nullptr;
}

void GameWinController::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "congratsBanner", congratsBanner);
  engine::Visit(v, "congratsTextParent", congratsTextParent);
  engine::Visit(v, "congratsText", congratsText);
  engine::Visit(v, "randomCongratsStrings", randomCongratsStrings);
  engine::Visit(v, "resultsCongratsText", resultsCongratsText);
  engine::Visit(v, "levelRewardTxt", levelRewardTxt);
  engine::Visit(v, "totalGoldTxt", totalGoldTxt);
  engine::Visit(v, "containerGO", containerGO);
  engine::Visit(v, "nextButton", nextButton);
}

}  // namespace game
