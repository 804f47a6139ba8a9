// The game keys reach the drone level's controls as its buttons do, and the pointer reaches both
// the input module and the widgets.
#include "app/game_input.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/core/game_controller.h"
#include "tests/game/player/drone_rig_fixture.h"

namespace {

using app::GameKey;
using game::GameController;
using game::GameStatus;
using game::Weapons;

// Puts a GameController in play on top of the drone rig and wires a GameInput to both the input
// feed and an event system. Tests send keys, pointer and touches through `keys` and read the
// effect on the rig's controls and weapons.
class GameInputTest : public testing_support::DroneRigFixture {
protected:
  GameInputTest() {
    world.CreateObject("GameManager").AddComponent<GameController>();
    GameController::gameStatus(GameStatus::INGAME);
    Frames(1);
  }

  // A listener as the drone kit binds its buttons: an InputController method, maybe with a number.
  engine::UiListener Calls(const char* method, std::optional<int> weapon = std::nullopt) {
    // Component and method are given as text, so a misspelt name still compiles and shows only
    // when the listener is called. Without a weapon the listener's argument kind is left at its
    // default.
    engine::UiListener listener;
    listener.target = &controls->gameObject();
    listener.component = "InputController";
    listener.method = method;
    if (weapon) {
      listener.argument = engine::ListenerArgument::Int;
      listener.intArgument = *weapon;
    }
    return listener;
  }
  // Makes an extra button that picks `weapon` when clicked. The reference lets a test change the
  // button afterwards, for example to make it not interactable.
  engine::Button& WeaponButton(Weapons weapon) {
    auto& button = world.CreateObject("WeaponButton").AddComponent<engine::Button>();
    button.onClick.push_back(Calls("AirStrikeGunChangedBtn", static_cast<int>(weapon)));
    return button;
  }

  // Down and up come with no frame between them, and callers check the result straight away, so
  // these keys have to act within the call and not on the next frame.
  void Press(GameKey key) {
    keys.Key(key, true);
    keys.Key(key, false);
  }

  engine::EventSystem events{world};
  // Must stay below `events`: members are initialised in the order of declaration, and this one is
  // built from it.
  app::GameInput keys{input.Feed(), events};
};

TEST_F(GameInputTest, NumberKeysPickTheWeaponsInTheSelectorsOrder) {
  // The order 3, 1, 2 makes each press after the first change the weapon left by the one before,
  // so a key that did nothing would be noticed.
  const std::pair<GameKey, Weapons> cases[] = {
      {GameKey::Weapon3, Weapons::HomingMissile},
      {GameKey::Weapon1, Weapons::MachineGun},
      {GameKey::Weapon2, Weapons::OneTapMissile},
  };
  for (const auto& [key, weapon] : cases) {
    SCOPED_TRACE(std::string(app::GameKeyName(key)));
    Press(key);
    EXPECT_EQ(weapons->currentWeapon, weapon);
  }
}

TEST_F(GameInputTest, SpaceHoldsTheShootButtonDownUntilItIsLetGo) {
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), true);
  keys.Key(GameKey::Shoot, true);
  EXPECT_TRUE(gun->canfire);
  // Frames pass with no further key event: the hold lasts until the release and needs no key
  // repeat.
  Frames(3);
  EXPECT_TRUE(gun->canfire);
  keys.Key(GameKey::Shoot, false);
  EXPECT_FALSE(gun->canfire);
}

TEST_F(GameInputTest, TSwitchesTheThermalViewLikeItsButton) {
  ASSERT_TRUE(controls->isFlirEffect);  // on from the start
  // Only one half of a press may toggle. If the release did so too, one Press would go from true
  // to false and back to true, and this check would fail.
  Press(GameKey::Thermal);
  EXPECT_FALSE(controls->isFlirEffect);
  Press(GameKey::Thermal);
  EXPECT_TRUE(controls->isFlirEffect);
}

TEST_F(GameInputTest, EscapePausesPlayAndResumesItButLeavesAnEndedLevelAlone) {
  Press(GameKey::Pause);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::PAUSED);
  Press(GameKey::Pause);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::INGAME);
  // The status is set directly, without playing to a win. Escape swaps INGAME and PAUSED only, so
  // an ended level must stay GAMEWIN.
  GameController::gameStatus(GameStatus::GAMEWIN);
  Press(GameKey::Pause);
  EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEWIN);
}

TEST_F(GameInputTest, NumberKeysClickTheLevelsWeaponButtonsUnlessTheyAreNotInteractable) {
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), true);
  // Both buttons sit on objects named "WeaponButton", so what tells them apart is the weapon
  // number in their listeners.
  engine::Button& homing = WeaponButton(Weapons::HomingMissile);
  engine::Button& oneTap = WeaponButton(Weapons::OneTapMissile);
  oneTap.interactable = false;
  Press(GameKey::Weapon3);
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
  // The selection shows that the key went through the event system. A direct call on the controls
  // would change the weapon too, but would select nothing.
  EXPECT_EQ(events.selected(), &homing) << "clicked as a tap clicks it";
  Press(GameKey::Weapon2);  // its button ignores it, as it ignores a tap
  EXPECT_EQ(weapons->currentWeapon, Weapons::HomingMissile);
}

TEST_F(GameInputTest, SpaceHoldsTheShootButtonWhileThePointerPressesAndReleasesElsewhere) {
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), true);
  shootButton->onPointerDown.push_back(Calls("OnAirstrikeShootButtonDown"));
  shootButton->onPointerUp.push_back(Calls("OnAirstrikeShootButtonUp"));
  keys.Key(GameKey::Shoot, true);
  EXPECT_TRUE(gun->canfire);
  // The pointer's press and release are separate from the one held by Space: letting the pointer
  // go must not let the button go.
  keys.PointerDown({10.0f, 10.0f});  // a drag of the view while Space is held
  keys.PointerUp({30.0f, 10.0f});
  EXPECT_TRUE(gun->canfire);
  keys.Key(GameKey::Shoot, false);
  EXPECT_FALSE(gun->canfire);
  shootButton->interactable = false;
  keys.Key(GameKey::Shoot, true);  // ignored, as under a finger
  EXPECT_FALSE(gun->canfire);
}

TEST_F(GameInputTest, AControlThatRefusedItselfTakesNoKeys) {
  weapons->changeWeapon(static_cast<int>(Weapons::MachineGun), true);
  controls->Refuse("a test");
  // Drops what was logged up to and including the refusal, so a line found below can only come
  // from the key press.
  log.Clear();
  Press(GameKey::Weapon3);
  EXPECT_EQ(weapons->currentWeapon, Weapons::MachineGun);
  EXPECT_FALSE(log.Lines().empty()) << "the refused call is reported";
}

TEST_F(GameInputTest, FingersBesideThePointerAreTouchesThatBeginMoveAndEnd) {
  keys.Touch(app::FingerChange::Down, 2, {50.0f, 60.0f});
  // Were this second down taken, the finger would start at x = 55 and the move to 70 would give a
  // delta of 15. The delta of 20 checked below is 70 - 50, counted from the first down.
  keys.Touch(app::FingerChange::Down, 2, {55.0f, 60.0f});  // a second down of a finger on the screen is none
  Frames(1);
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  keys.Touch(app::FingerChange::Move, 2, {70.0f, 60.0f});
  Frames(1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, engine::Vec2(20.0f, 0.0f));
  keys.Touch(app::FingerChange::Up, 2, {70.0f, 60.0f});
  Frames(1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  // An ended touch can be read for one frame and is gone on the next, when the count falls to 0.
  Frames(1);
  EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(GameInputTest, ThePointerReachesTheInputAndTheScreenSizeBoth) {
  keys.Screen({1280.0f, 720.0f});
  // The event system knows the new size at once, whereas the input's side of it is read after a
  // frame has run.
  EXPECT_EQ(events.ScreenSize(), engine::Vec2(1280.0f, 720.0f));
  keys.PointerDown({100.0f, 200.0f});
  Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  EXPECT_EQ(engine::Screen::width(), 1280);
  keys.PointerMove({110.0f, 200.0f});
  Frames(1);
  // The pointer moved from x = 100 to 110, and those 10 pixels read as 1.0 on the axis, a tenth
  // per pixel.
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse X"), 1.0f);
  keys.PointerUp({110.0f, 200.0f});
  Frames(1);
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

}  // namespace
