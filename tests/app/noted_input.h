#pragma once
// A ScriptInput that notes what reaches it as short lines ("down 640,360", "key down Space",
// "finger up 10,20 #2"), for the tests of what feeds the game's input.
#include <string>
#include <vector>

#include "app/script_input.h"

namespace app_test {

class NotedInput : public app::ScriptInput {
public:
  void PointerDown(engine::Vec2 p) override { Note("down", p); }
  void PointerMove(engine::Vec2 p) override { Note("move", p); }
  void PointerUp(engine::Vec2 p) override { Note("up", p); }
  void Touch(app::FingerChange change, int finger, engine::Vec2 p) override {
    Note(change == app::FingerChange::Down   ? "finger down"
         : change == app::FingerChange::Move ? "finger move"
                                             : "finger up",
         p);
    notes.back() += " #" + std::to_string(finger);
  }
  void Key(app::GameKey key, bool down) override {
    notes.push_back(std::string(down ? "key down " : "key up ") + std::string(app::GameKeyName(key)));
  }
  void Screen(engine::Vec2 size) override { Note("screen", size); }

  std::vector<std::string> notes;

private:
  void Note(const char* what, engine::Vec2 p) {
    notes.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  }
};

}  // namespace app_test
