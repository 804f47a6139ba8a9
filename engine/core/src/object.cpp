/*
 * Gives each object an id of slot and generation, so an old id no longer matches once its slot is
 * reused.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

std::vector<uint32_t>& FreeSlots() {
  // Never deleted, so objects destroyed during program exit can still return their slots.
  static std::vector<uint32_t>* slots = new std::vector<uint32_t>();
  return *slots;
}

}  // namespace

std::vector<uint32_t>* Object::generations = nullptr;

ObjectId Object::AcquireSlot() {
  // Slot 0 is filled here and never handed out.
  if (generations == nullptr) generations = new std::vector<uint32_t>{0};
  std::vector<uint32_t>& free = FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(generations->size());
    generations->push_back(0);
  }
  uint32_t& generation = (*generations)[slot];
  // Skips 0 on wrap-around. A new slot starts at 1, release makes it 2, reuse 3.
  generation = generation + 1 == 0 ? 1 : generation + 1;
  return {slot, generation};
}

void Object::ReleaseSlot(ObjectId objectId) {
  ++(*generations)[objectId.slot];
  FreeSlots().push_back(objectId.slot);
}

Object::Object() : id(AcquireSlot()) {}

Object::Object(const Object& other) : name(other.name), id(AcquireSlot()) {}

Object::~Object() { ReleaseSlot(id); }

}  // namespace engine
