// The player's health and its display, the fail it causes once, and the status guard.
#include "game/player/player_health.h"

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/core/game_controller.h"
#include "game/core/in_game_controller.h"
#include "tests/game/game_fixture.h"

namespace {

using game::GameController;
using game::GameStatus;
using game::PlayerHealth;
using testing_support::EventCounter;

// Builds a HUD, a game controller and a drone tagged Player, then damages the drone through
// messages and compares its health with the text, bar and slider. Hit() sends the damage in, while
// Shown() and Bar() read the displays through the HUD instance. The game status is shared through
// static calls and decides whether a hit counts at all, so tests set it before they hit.
class PlayerHealthTest : public testing_support::GameFixture {
protected:
  // The HUD fields and the slider are wired before Step(), so the first step already has its
  // displays to fill.
  PlayerHealthTest() {
    auto& hud = world.CreateObject("Hud").AddComponent<game::InGameController>();
    hud.PlayerHealthText = &world.CreateObject("HealthText").AddComponent<engine::Text>();
    hud.AirStrike_HealthBar = &world.CreateObject("HealthBar").AddComponent<engine::Image>();
    world.CreateObject("Game").AddComponent<GameController>();
    engine::GameObject& drone = world.CreateObject("Drone");
    drone.SetTag("Player");
    slider = &world.CreateObject("Slider").AddComponent<engine::Slider>();
    health = &drone.AddComponent<PlayerHealth>();
    health->healthSlider = slider;
    Step();
  }
  // The status is set through a static call and not through this fixture's world, so INGAME is put
  // back here after a test that ends in GAMEOVER or PAUSED.
  ~PlayerHealthTest() override { GameController::gameStatus(GameStatus::INGAME); }

  std::string Shown() const { return game::InGameController::instance()->PlayerHealthText->text; }
  float Bar() const { return game::InGameController::instance()->AirStrike_HealthBar->fillAmount; }
  // The rocket's way in: "Damage" upwards from the struck object.
  void Hit(float damage) { health->gameObject().SendMessageUpwards("Damage", engine::MessageArg(damage)); }

  engine::Slider* slider = nullptr;
  PlayerHealth* health = nullptr;
};

TEST_F(PlayerHealthTest, ItStartsFullOnEveryDisplay) {
  EXPECT_EQ(Shown(), "100");
  EXPECT_FLOAT_EQ(slider->maxValue(), 100.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
}

TEST_F(PlayerHealthTest, ARocketOf35LeavesSixtyFive) {
  Hit(35.0f);
  EXPECT_FLOAT_EQ(health->health, 65.0f);
  EXPECT_EQ(Shown(), "65");
  EXPECT_FLOAT_EQ(Bar(), 0.65f);
  EXPECT_FLOAT_EQ(slider->value(), 65.0f);
}

TEST_F(PlayerHealthTest, TheDisplayTruncatesWhileTheHealthKeepsTheFraction) {
  Hit(0.6f);
  EXPECT_FLOAT_EQ(health->health, 99.4f);
  EXPECT_EQ(Shown(), "99");
  // The bar follows the truncated figure: 100 - 0.6 leaves 99.4, the text cuts it to 99, and the
  // bar shows 0.99 instead of 0.994.
  EXPECT_FLOAT_EQ(Bar(), 0.99f);
}

struct GuardCase {
  GameStatus status;
  bool applied;
};

class PlayerHealthGuardTest : public PlayerHealthTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(PlayerHealthGuardTest, HitsCountOnlyWhileTheGameIsOn) {
  GameController::gameStatus(GetParam().status);
  Hit(10.0f);
  EXPECT_FLOAT_EQ(health->health, GetParam().applied ? 90.0f : 100.0f);
}

// STARTING and MENU let hits through just as INGAME does; the other four statuses leave the health
// at 100.
INSTANTIATE_TEST_SUITE_P(Status, PlayerHealthGuardTest,
                         testing::Values(GuardCase{GameStatus::INGAME, true}, GuardCase{GameStatus::STARTING, true},
                                         GuardCase{GameStatus::MENU, true}, GuardCase{GameStatus::PAUSED, false},
                                         GuardCase{GameStatus::GAMEWIN, false}, GuardCase{GameStatus::GAMEOVER, false},
                                         GuardCase{GameStatus::CINEMATICS, false}));

TEST_F(PlayerHealthTest, TheHitThatFirstEmptiesHealthFailsTheLevelOnce) {
  EventCounter<> failed(GameController::gameFailed);
  Hit(35.0f);
  Hit(35.0f);
  EXPECT_EQ(failed.count, 0);
  Hit(35.0f);
  // 100 - 3 * 35 = -5, so health is not clamped at zero. The same hit sets GAMEOVER, a status that
  // refuses the next one.
  EXPECT_FLOAT_EQ(health->health, -5.0f);
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
  EXPECT_EQ(analytics.events.back(), "Mode_1_Level_1_Failed");
  Hit(35.0f);  // a rocket still in flight
  EXPECT_FLOAT_EQ(health->health, -5.0f);
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "Mode_1_Level_1_Failed"), 1);
}

// MENU lets hits through after the fail, so 100 - 120 - 10 reaches -30 and the single fail cannot
// rest on the status guard alone.
TEST_F(PlayerHealthTest, AHitBelowZeroInAStatusThatTakesHitsDoesNotFailTwice) {
  EventCounter<> failed(GameController::gameFailed);
  Hit(120.0f);
  GameController::gameStatus(GameStatus::MENU);  // hits count again, the level has ended
  Hit(10.0f);
  EXPECT_FLOAT_EQ(health->health, -30.0f);
  EXPECT_EQ(failed.count, 1);
}

}  // namespace
