#pragma once
// The script of a headless run: JSON lines of timed inputs, read whole before the run starts.
//
//   {"t": 1.5, "do": "click", "path": "Canvas/PauseButton"}
//   {"t": 2, "do": "drag", "from": {"x": 100, "y": 400}, "to": {"x": 300, "y": 400}, "seconds": 0.5}
//
// docs/sim.md lists every action and its fields.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/game_keys.h"
#include "engine/base/math.h"
#include "engine/core/message_arg.h"
#include "platform/network/reachability.h"

namespace engine {
class Collider;
}

namespace app {

enum class ScriptAction {
  Click,         // the control (button, toggle, ...) at `path` is clicked, if interactable
  Press,         // it is pressed
  Release,       // it is released
  PointerDown,   // the pointer goes down at `to`
  PointerMove,   // the pointer moves to `to`
  PointerUp,     // the pointer goes up at `to`
  Tap,           // the pointer goes down and up at `to` within one frame
  TapObject,     // a tap where the object at `path` shows through the main camera now
  Drag,          // pointer moves from `from` to `to` over `seconds` of game time, one per frame
  DragObject,    // pointer steers for `seconds` so that the object at `path` shows at `to`
  Call,          // method `name` of the `component` on `path`, through its method table
  Message,       // SendMessage(`name`, `arg`) to the object at `path`
  Reachability,  // the network state becomes `reachability`
  AdvanceClock,  // the wall clock jumps by `seconds`
  TimeScale,     // the game's time scale becomes `value`
  TouchDown,     // finger `finger` touches the screen at `to`
  TouchMove,     // moves to `to`
  TouchUp,       // leaves it at `to`
  KeyDown,       // game key `key` goes down
  KeyUp,         // and up
  Screen,        // the screen (the window) becomes `size` pixels
};

// The largest screen side a script may ask for [px].
inline constexpr float kMaxScreenSide = 16384.0f;

// An argument that names the collider on the object at `path` ({"collider": PATH}); the player
// looks it up when the step applies.
struct ColliderArg {
  std::string path;
  bool operator==(const ColliderArg&) const = default;
};

// The argument of a call or message: none, int, float, bool, text or a collider.
using ScriptArg = std::variant<std::monostate, int, float, bool, std::string, ColliderArg>;

// One line of a script. Only the fields of its action are set.
struct ScriptStep {
  double t = 0.0;  // game time at which it applies [s]
  int line = 0;    // 1-based line in the file, for messages
  ScriptAction action = ScriptAction::Click;
  std::string path;       // object path from a root, e.g. "Canvas/PauseButton"
  std::string component;  // component type name (call)
  std::string name;       // method (call) or message name
  ScriptArg arg;
  engine::Vec2 from{0.0f};       // screen points [px] (drag)
  engine::Vec2 to{0.0f};         // screen point [px] (pointer actions, drags)
  double seconds = 0.0;          // drag length (game time) or clock jump (wall clock) [s]
  float value = 1.0f;            // time scale
  int finger = 1;                // touch_down, touch_move, touch_up
  GameKey key = GameKey::Shoot;  // key_down, key_up
  engine::Vec2 size{0.0f};       // screen width and height [px] (screen)
  platform::NetworkReachability reachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;

  // The argument as a message argument; it borrows this step's text. A collider argument becomes
  // `collider`, the one the player found for it.
  engine::MessageArg MessageArgument(engine::Collider* collider = nullptr) const;
};

struct ScriptParse {
  std::vector<ScriptStep> steps;  // ordered by t; lines with the same t keep file order
  std::string error;              // "FILE:LINE: what is wrong"; empty when the script is sound
};

// Reads a whole script. Blank lines are skipped; every other line must be one sound step.
ScriptParse ParseScript(const std::filesystem::path& file);
// The same for script text already in memory; `fileName` is used in messages.
ScriptParse ParseScriptText(std::string_view text, std::string_view fileName);

// One step as a script line (without the newline), which ParseScriptText reads back to the same
// step: what a recorded session writes.
std::string ScriptLine(const ScriptStep& step);

}  // namespace app
