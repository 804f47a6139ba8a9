/*
 * Keeps bodies in reusable slots and tells stale ids from live ones by their generation. Add
 * stamps the slot's index and generation into the Bullet object, so IdOf can rebuild the id from a
 * hit without a search. Remove changes the generation, after which Find, and IsLive through it,
 * turns down old copies of the id.
 */
#include "body_table.h"

#include <utility>

namespace engine::bullet {

BodyId BodyTable::Add(Body body) {
  uint32_t index;
  if (freeSlots.empty()) {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    index = freeSlots.back();
    freeSlots.pop_back();
  }
  Slot& slot = slots[index];
  slot.body = std::move(body);
  slot.body.rigid->setUserIndex(static_cast<int>(index));
  slot.body.rigid->setUserIndex2(static_cast<int>(slot.generation));
  ++count;
  return {index, slot.generation};
}

void BodyTable::Remove(BodyId id) {
  if (!Find(id)) return;
  Slot& slot = slots[id.index];
  slot.body.rigid.reset();  // before the shapes it points into
  slot.body = Body{};
  // Wraps to 1 rather than 0, so a default BodyId, whose generation is 0, matches no slot.
  slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
  freeSlots.push_back(id.index);
  --count;
}

Body* BodyTable::Find(BodyId id) { return const_cast<Body*>(std::as_const(*this).Find(id)); }

const Body* BodyTable::Find(BodyId id) const {
  if (id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  return slot.generation == id.generation && slot.body.rigid ? &slot.body : nullptr;
}

BodyId BodyTable::IdOf(const btCollisionObject& object) {
  return {static_cast<uint32_t>(object.getUserIndex()), static_cast<uint32_t>(object.getUserIndex2())};
}

bool BodyTable::IsLive(BodyId id) const {
  const Body* body = Find(id);
  return body && body->enabled;
}

}  // namespace engine::bullet
