#pragma once
// Base of everything a scene holds (game objects and components): a name and a generational
// slot, so weak references can tell a live target from a destroyed one.
#include <cstdint>
#include <string>
#include <vector>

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
  // Whether the object behind `id` still exists. Inline: weak references and tweens ask it of
  // their targets every frame.
  static bool IsAlive(ObjectId id) {
    const std::vector<uint32_t>* g = generations;
    return id.generation != 0 && g != nullptr && id.slot < g->size() && (*g)[id.slot] == id.generation;
  }

  std::string name;

private:
  static ObjectId AcquireSlot();
  static void ReleaseSlot(ObjectId id);

  // The generation of each slot (slot 0 is never used); a freed slot's generation is bumped so old
  // ids read as dead. Made on first use and never freed, so objects torn down at exit still find it.
  static std::vector<uint32_t>* generations;
  ObjectId id;
};

}  // namespace engine
