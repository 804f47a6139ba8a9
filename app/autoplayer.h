#pragma once
// A fair player for the drone level: each frame it looks at what the screen shows (ScreenWatch)
// and plays through the inputs a player has, as script steps: it drags the view so the crosshair
// sits on the enemy nearest it (or towards a marker's arrow), holds the shoot button with the
// machine gun on target, launches a homing missile at a group and a one-tap missile at a vehicle,
// switches weapons while a bar refills, taps incoming rockets for a flare and skips a starting
// cutscene through its button. Its own random numbers (the spot its finger lands on, how long
// it steadies a missile shot or reads a skip button) come from the run's seed, so a seed gives
// the same game.
#include <cstdint>
#include <optional>
#include <string>

#include "app/screen_view.h"
#include "app/sim_script.h"
#include "engine/base/random.h"

namespace engine {
class World;
}

namespace app {

class ScriptPlayer;

class Autoplayer {
public:
  // The finger that drags the view stays in this part of the screen, clear of the controls
  // (fractions of the screen: left, bottom, right, top); at its edge it lifts and lands again.
  static constexpr engine::Vec4 kDragArea{0.08f, 0.14f, 0.57f, 0.80f};
  static constexpr float kGripJitter = 40.0f;    // [px] around the drag area's centre
  static constexpr float kFireRadius = 20.0f;    // [px] crosshair to target for the machine gun
  static constexpr float kSteadyRadius = 25.0f;  // [px] for a missile
  static constexpr int kSteadyFramesMin = 6;     // frames a missile shot is held steady
  static constexpr int kSteadyFramesMax = 12;
  static constexpr double kSwitchPause = 0.5;     // [s] between weapon switches
  static constexpr double kMissilePause = 0.6;    // [s] between missile launches
  static constexpr double kOneTapFlight = 2.5;    // [s] the one-tap missile's weapon stays selected
  static constexpr double kRocketTapPause = 0.3;  // [s] between taps on incoming rockets
  static constexpr double kSkipTapPause = 1.0;    // [s] between taps on a skip button
  static constexpr float kSkipReadingMin = 0.8f;  // [s] a skip button is looked at before the tap
  static constexpr float kSkipReadingMax = 1.6f;
  static constexpr double kStubborn = 8.0;   // [s] on one enemy before a missile's blast tries it
  static constexpr double kGiveUp = 16.0;    // [s] on one enemy before it is passed over
  static constexpr double kPassOver = 10.0;  // [s] an enemy given up on waits for the others

  // `world` and `hands` (the script player whose delivery it uses) must outlive it.
  Autoplayer(uint64_t seed, engine::World& world, ScriptPlayer& hands, engine::Vec2 screenSize);

  // Call before each frame, after the script player's BeginFrame: looks and acts once.
  void BeginFrame();

private:
  // Plays one step through the script player.
  void Do(ScriptAction action, engine::Vec2 point = {}, const std::string& path = {});
  // A tap now; false when the dragging finger had to lift first, and the tap waits a frame.
  bool Tap(engine::Vec2 point);
  // Drags the view so that what shows at `shown` comes to `to`.
  void Drag(engine::Vec2 shown, engine::Vec2 to);
  void LiftFinger();
  // False when something lies over the button and the press waits.
  bool PressShoot(const SeenControl& shoot);
  void ReleaseShoot();
  // Works the shoot button for the selected weapon; `error` is the crosshair's distance to the
  // target's body on screen, none while the target is out of view.
  void Fire(const ScreenView& view, game::Weapons weapon, std::optional<engine::Vec2> error);
  bool InDragArea(engine::Vec2 point) const;
  // Nothing of the interface lies at the point: a tap there reaches the world.
  static bool ViewShowsAt(engine::Vec2 point);

  engine::World& world;
  ScriptPlayer& hands;
  engine::Vec2 screenSize;
  engine::Random random;
  ScreenWatch screen;
  bool fingerDown = false;        // the dragging finger is on the screen
  bool shootHeld = false;         // the shoot button is held (the machine gun fires)
  bool shootPressedLast = false;  // the shoot press came after the finger last landed
  std::string shootPath;          // of the button held
  int steadyFrames = 0;           // frames on target in a row
  int steadyNeeded = kSteadyFramesMin;
  double switchAllowedAt = 0.0;  // [s] game time
  double missileAllowedAt = 0.0;
  double rocketTapAllowedAt = 0.0;
  double skipTapAllowedAt = 0.0;
  bool skipShown = false;        // a skip button showed last frame
  const void* target = nullptr;  // the identity of the enemy gone for
  double targetSince = 0.0;      // [s] game time it was first gone for
  const void* passedOver = nullptr;
  double passedOverUntil = 0.0;
};

}  // namespace app
