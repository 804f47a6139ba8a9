#pragma once
// A fault in a content file: which file, where in it, and what was expected there.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;     // as shown to people: the content root joined with the file's path
  std::string pointer;  // JSON pointer of the fault, e.g. "/objects/3/name"; empty for the whole file
  std::string message;  // what was expected and what was found
  // Worth a look but sound enough to use (only the game's content rules give warnings).
  bool warning = false;

  // "content/scenes/Gameplay.json: /objects/3/name: expected a string, got 4"; the pointer part
  // is left out for faults of the whole file, and a warning's message begins with "warning: ".
  std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
