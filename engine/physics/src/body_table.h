#pragma once
// The bodies of a world in slots behind generational ids. Each Bullet body carries its id (slot
// index and generation as its two user indices), which is how hits and contacts name it.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_types.h"
#include "shape_set.h"

namespace engine::bullet {

struct Body {
  std::unique_ptr<ShapeSet> shapes;  // declared first: the Bullet body points into it
  std::unique_ptr<btRigidBody> rigid;
  uint64_t userData = 0;
  uint64_t tree = 0;  // see BodyDef::tree
  float mass = 1.0f;  // [kg], the dynamic mass even while the body is not dynamic
  int layer = 0;
  BodyKind kind = BodyKind::Static;
  bool useGravity = true;
  bool enabled = true;         // whether it is in the Bullet world
  btDbvtNode* leaf = nullptr;  // its bounds in its layer's query tree while enabled
};

class BodyTable {
public:
  // Takes the body into a free slot (reusing one bumps its generation).
  BodyId Add(Body body);
  // Frees the slot and the body; the id is invalid from now on.
  void Remove(BodyId id);

  Body* Find(BodyId id);
  const Body* Find(BodyId id) const;
  // The id of a body of this table from its Bullet object.
  static BodyId IdOf(const btCollisionObject& object);
  // Valid and enabled.
  bool IsLive(BodyId id) const;
  int Count() const { return count; }

  // Calls f(Body&) for every live slot.
  template <typename F>
  void ForEach(F&& f) {
    for (Slot& slot : slots)
      if (slot.body.rigid) f(slot.body);
  }

private:
  struct Slot {
    Body body;                // empty rigid pointer while the slot is free
    uint32_t generation = 1;  // 0 is never valid
  };

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  int count = 0;
};

}  // namespace engine::bullet
