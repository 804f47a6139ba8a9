#pragma once
// Object paths of content files: "Root/Child/Grandchild" names an object by the names from a
// root down. Where siblings share a name, "Name[i]" is the i-th of them (from 0, in order); "[i]"
// is the i-th sibling whatever its name, for names a path cannot hold (empty, or with a '/').
// A segment that ends in "[digits]" always carries an index, so an object named "Slot[2]" is
// written "Slot[2][0]".
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

// The segments that name each of `siblings` (the live children of one parent, or the live roots
// of a scene or file, in order), in the same order.
std::vector<std::string> PathSegments(std::span<const GameObject* const> siblings);

// Finds objects by path in the trees below a list of roots. Indexes them once: a lookup costs
// one hash per segment, and memory grows with the number of objects, not with their depth.
class ObjectPaths {
public:
  // `roots` in order; `where` ends the messages ("in this file", "in scene 'Gameplay'").
  ObjectPaths(std::span<GameObject* const> roots, std::string where);

  // The object at `path`, or nullptr with why in `problem` (none there, or a name that siblings
  // share given without its index).
  GameObject* Find(std::string_view path, std::string& problem) const;

private:
  struct Key {
    const GameObject* parent;  // nullptr: the roots
    std::string_view name;     // borrowed from the object; names do not change while binding
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.parent) ^ (std::hash<std::string_view>()(k.name) * 31);
    }
  };
  void Index(GameObject& object, const GameObject* parent);

  std::string where;
  std::unordered_map<Key, std::vector<GameObject*>, KeyHash> named;          // siblings by name, in order
  std::unordered_map<const GameObject*, std::vector<GameObject*>> siblings;  // all of them, in order
};

}  // namespace engine
