#pragma once
// Contact and trigger enter / exit events: this step's touching pairs against the last step's.
// Contacts are the dispatcher's manifolds with at least one point; trigger pairs never get a
// manifold and are found by an overlap test of their shapes while the dispatcher walks the
// broadphase pairs. Lists are reserved and reused, so a steady step allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "body_table.h"
#include "engine/physics/physics_types.h"

namespace engine::bullet {

class PairTracker {
public:
  PairTracker();

  // Starts a step's pairs: called before the world steps.
  void Begin();
  // A broadphase pair with a trigger in it, as the step's collision detection meets it: a pair
  // when their shapes overlap.
  void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
  // Reads the dispatcher's manifolds after a step and fills the four event lists.
  void Update(btDispatcher& dispatcher, const BodyTable& bodies);

  std::span<const ContactEvent> ContactEnters() const { return contactEnters; }
  std::span<const ContactEvent> ContactExits() const { return contactExits; }
  std::span<const ContactEvent> TriggerEnters() const { return triggerEnters; }
  std::span<const ContactEvent> TriggerExits() const { return triggerExits; }

private:
  // A touching pair, small so that sorting moves little; its event waits in a side list.
  struct Pair {
    uint64_t low = 0;  // the smaller of the two ids as index << 32 | generation
    uint64_t high = 0;
    uint32_t event = 0;  // index into the step's event list
    bool trigger = false;
  };
  struct Step {
    std::vector<Pair> pairs;  // sorted, unique after Update
    std::vector<ContactEvent> events;
  };

  void Record(const btPersistentManifold& manifold);
  // Adds the pair with the point and normal (from b towards a) of its event.
  void Add(const btCollisionObject& a, const btCollisionObject& b, Vec3 point, Vec3 normal);
  // The recorded event with both owners' values filled in.
  static ContactEvent Emit(const Step& step, const Pair& pair, const BodyTable& bodies);

  Step current;
  Step previous;
  std::vector<ContactEvent> contactEnters;
  std::vector<ContactEvent> contactExits;
  std::vector<ContactEvent> triggerEnters;
  std::vector<ContactEvent> triggerExits;
};

}  // namespace engine::bullet
