#pragma once
// Base of everything a scene holds (game objects and components): a name and a generational
// slot, so weak references can tell a live target from a destroyed one.
#include <cstdint>
#include <string>

namespace engine {

// Identifies one live Object; an id whose generation no longer matches its slot names a
// destroyed object.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

class Object {
public:
  Object();
  // A copy is a new object: it gets its own slot (used when templates are instantiated).
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id; }
  // Whether the object behind `id` still exists.
  static bool IsAlive(ObjectId id);

  std::string name;

private:
  ObjectId id;
};

}  // namespace engine
