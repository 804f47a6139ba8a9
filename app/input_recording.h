#pragma once
// Records the player's input as a `kestrel sim` script while passing it on: each pointer, key and
// screen change becomes a step at the game time of the frame it reaches, so `kestrel sim --script`
// replays the session frame for frame. Lines are flushed as they are written, so a session that
// ends abruptly keeps what came before.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/script_input.h"
#include "app/sim_script.h"

namespace engine {
struct TimeState;
}

namespace app {

class InputRecording : public ScriptInput {
public:
  // `next` (the game's input) and `time` (the world's clocks) must outlive it.
  InputRecording(ScriptInput& game, const engine::TimeState& clocks) : next(game), time(clocks) {}

  // Starts the file afresh; false with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& file, std::string& error);

  void PointerDown(engine::Vec2 point) override;
  void PointerMove(engine::Vec2 point) override;
  void PointerUp(engine::Vec2 point) override;
  void Touch(FingerChange change, int finger, engine::Vec2 point) override;
  void Key(GameKey key, bool down) override;
  void Screen(engine::Vec2 size) override;
  // A step that reached the game another way (a script's call or message), at the coming frame.
  void WriteStep(const ScriptStep& step);

private:
  // One step at the game time of the coming frame; ScriptLine writes only the action's fields.
  void Write(ScriptAction action, engine::Vec2 point, GameKey key = GameKey::Shoot);

  ScriptInput& next;
  const engine::TimeState& time;
  std::ofstream out;
  std::filesystem::path path;
  bool failed = false;  // said once
};

}  // namespace app
