#pragma once
// The player's input into the game: the pointer goes to the input module's feed (the mouse, and
// touch 0 on a touch screen) and to the event system (the widgets), other fingers to the feed's
// touches; the game keys do what the
// drone level's controls do, through the same methods its buttons call:
//   1, 2, 3  pick the machine gun, the one-tap missile, the homing missile (AirStrikeGunChangedBtn)
//   Space    the shoot button held down and let go (OnAirstrikeShootButtonDown / Up)
//   T        the thermal-view button (FlirEffectClicked)
//   Escape   pauses a level in play and resumes a paused one (GameController GamePaused / GameResumed)
// Keys do nothing where their controls are not there (outside a drone level).
#include "app/script_input.h"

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

private:
  engine::InputFeed& feed;
  engine::EventSystem& events;
};

}  // namespace app
