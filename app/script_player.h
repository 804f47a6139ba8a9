#pragma once
// Plays a script into a running world: each step is applied at the start of the first frame
// whose game time is at or after its "t". Faults found while playing (an object that is not
// there, a method that does not exist) are logged as errors naming the script line; the run
// goes on.
#include <functional>
#include <optional>
#include <vector>

#include "app/script_input.h"
#include "app/sim_script.h"

namespace engine {
class EventSystem;
class ManualWallClock;
class World;
}  // namespace engine

namespace app {

class ScriptPlayer {
public:
  // A drag that follows where an object shows: the pointer moves by this share of the gap
  // between the object's screen point and the step's `to` each frame, at most kMaxSteerStep.
  static constexpr float kSteerShare = 0.02f;
  static constexpr float kMaxSteerStep = 40.0f;  // [px] per frame

  // `world`, `clock`, `input` and `events` must outlive the player. Pointer, key and screen
  // steps go to `input` (the game's, or the window's events); clicks, presses and releases of a
  // named control go to `events` at once.
  ScriptPlayer(std::vector<ScriptStep> steps, engine::World& world, engine::ManualWallClock& clock, ScriptInput& input,
               engine::EventSystem& events);

  // Pointer, key and screen steps go to `input` from now on (which must outlive the player).
  void SetInput(ScriptInput& newInput) { input = &newInput; }

  // Steps that do not go through the input (calls, messages, clicks of a named control, clock,
  // time scale and network steps) are also handed to `observer` as they apply: the window's
  // recording keeps them beside the input. An empty function hands none.
  void SetDirectStepObserver(std::function<void(const ScriptStep&)> observer) { directSteps = std::move(observer); }

  // Call before each frame: applies the steps due by the world's game time and moves drags on.
  void BeginFrame();
  // Steps not applied yet.
  size_t Pending() const { return steps.size() - next; }

  // Applies `step` now, whatever its "t": the autoplayer plays its inputs through here, so they
  // reach the game as a script's do. A step that leads a drag must outlive it.
  void Apply(const ScriptStep& step);
  // Where the pointer was last put [px].
  engine::Vec2 PointerAt() const { return pointerAt; }
  // The pointer's next point on a drag that brings what shows at `shown` to `to`.
  static engine::Vec2 SteerFrom(engine::Vec2 pointer, engine::Vec2 shown, engine::Vec2 to);

private:
  struct Drag {
    const ScriptStep* step;
    double start;  // game time it began [s]
  };

  // Moves the pointer along each drag; ended drags are dropped.
  void MoveDrags(double now);
  // The pointer's next point on a drag that steers an object to the step's `to`; nullopt (with
  // the fault logged) when the object or the main camera is not there.
  std::optional<engine::Vec2> Steer(const ScriptStep& step);
  // Where the object at `step.path` shows through the main camera [px]; nullopt with the fault
  // logged when there is no such object or camera, or it is behind the camera.
  std::optional<engine::Vec2> ScreenPointOf(const ScriptStep& step);
  void MovePointer(engine::Vec2 point);
  // Down and up at `point` within the frame about to run, `frame`.
  void Tap(engine::Vec2 point);

  std::vector<ScriptStep> steps;
  size_t next = 0;
  std::vector<Drag> drags;
  engine::Vec2 pointerAt{0.0f};  // where the script last put the pointer [px]
  engine::World& world;
  engine::ManualWallClock& clock;
  ScriptInput* input;
  std::function<void(const ScriptStep&)> directSteps;
  engine::EventSystem& events;
};

}  // namespace app
