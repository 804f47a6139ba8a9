#pragma once
// Rules the game adds to content validation: what its own components mean, beyond what reading
// the files checks (types, names, references). `kestrel validate` runs them once everything has
// loaded (so their findings follow the load faults), on each component authored in a file that
// loaded without faults: the components of the
// plain objects of scenes and templates (an instance's components are its template's, and are
// checked in the template's file).
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

// One component as its file gives it, and where a rule reports about it.
class AuthoredComponent {
public:
  virtual ~AuthoredComponent() = default;

  virtual const Component& component() const = 0;
  // Whether the component's "fields" give the value at `fieldPointer`, a JSON pointer below
  // them ("/modesLevels/3/levels/0/levelScene"); a value left out keeps its default.
  virtual bool Gives(std::string_view fieldPointer) const = 0;
  // A fault at `fieldPointer` below the component's fields ("" for the component itself). Errors
  // fail validation; warnings are reported and do not.
  virtual void Error(std::string_view fieldPointer, std::string message) = 0;
  virtual void Warning(std::string_view fieldPointer, std::string message) = 0;
  // The root objects of the scene `name` as validation built it, for rules that relate one file
  // to another (a level table to the scenes it names); empty when no scene of that name loaded
  // without faults.
  virtual std::span<GameObject* const> SceneRoots(std::string_view name) const = 0;
};

struct ContentRule {
  std::string_view componentType;  // the registered type name the rule checks ("Animator")
  std::function<void(AuthoredComponent&)> check;
};

}  // namespace engine
