#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

// generation per slot; a freed slot's generation is bumped so old ids read as dead.
struct SlotTable {
  std::vector<uint32_t> generations{0};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;

  ObjectId Acquire() {
    uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(generations.size());
      generations.push_back(0);
    }
    uint32_t& generation = generations[slot];
    generation = generation + 1 == 0 ? 1 : generation + 1;
    return {slot, generation};
  }

  void Release(ObjectId id) {
    ++generations[id.slot];
    freeSlots.push_back(id.slot);
  }
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() : id(Slots().Acquire()) {}

Object::Object(const Object& other) : name(other.name), id(Slots().Acquire()) {}

Object::~Object() { Slots().Release(id); }

bool Object::IsAlive(ObjectId objectId) {
  const auto& generations = Slots().generations;
  return objectId.generation != 0 && objectId.slot < generations.size() &&
         generations[objectId.slot] == objectId.generation;
}

}  // namespace engine
