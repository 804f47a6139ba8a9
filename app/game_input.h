#pragma once
// The player's input into the game: the pointer goes to the input module's feed (the mouse, and
// touch 0 on a touch screen) and to the event system (the widgets), other fingers to the feed's
// touches. The game keys press the drone level's buttons, found by the InputController method
// their listeners call (in a level without the button, they call that method):
//   1, 2, 3  click the machine gun's, the one-tap missile's, the homing missile's button
//            (AirStrikeGunChangedBtn 1, 2, 3)
//   Space    holds the shoot button down until it is let go (OnAirstrikeShootButtonDown / Up)
//   T        clicks the thermal-view button (FlirEffectClicked)
//   Escape   pauses a level in play and resumes a paused one (GameController GamePaused / GameResumed)
// A button that is not interactable ignores its key as it ignores a tap; keys do nothing where
// their controls are not there (outside a drone level).
#include "app/script_input.h"

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/player/weapons.h"

namespace engine {
class EventSystem;
class InputFeed;
}  // namespace engine

namespace app {

class GameInput : public ScriptInput {
public:
  // Both must outlive it.
  GameInput(engine::InputFeed& inputFeed, engine::EventSystem& eventSystem) : feed(inputFeed), events(eventSystem) {}

  void PointerDown(engine::Vec2 point) override;
  void PointerMove(engine::Vec2 point) override;
  void PointerUp(engine::Vec2 point) override;
  void Touch(FingerChange change, int finger, engine::Vec2 point) override;
  void Key(GameKey key, bool down) override;
  void Screen(engine::Vec2 size) override;
  engine::Vec2 ScreenSize() const { return screenSize; }

private:
  void SelectWeapon(game::Weapons weapon);
  void SwitchThermalView();
  void Shoot(bool down);

  engine::InputFeed& feed;
  engine::EventSystem& events;
  engine::Vec2 screenSize{0.0f};          // [px], as last set
  engine::Ref<engine::Button> shootHeld;  // the shoot button Space holds down
  bool shootHeldByCall = false;           // Space holds the shot without a button
};

}  // namespace app
