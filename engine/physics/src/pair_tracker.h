#pragma once
// Contact and trigger enter / exit events: this step's touching pairs (contact manifolds with at
// least one point) against the last step's. Lists are reserved and reused, so a steady step
// allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "body_table.h"
#include "engine/physics_types.h"

namespace engine::bullet {

class PairTracker {
public:
  PairTracker();

  // Reads the dispatcher's manifolds after a step and fills the four event lists.
  void Update(btDispatcher& dispatcher, const BodyTable& bodies);

  std::span<const ContactEvent> ContactEnters() const { return contactEnters; }
  std::span<const ContactEvent> ContactExits() const { return contactExits; }
  std::span<const ContactEvent> TriggerEnters() const { return triggerEnters; }
  std::span<const ContactEvent> TriggerExits() const { return triggerExits; }

private:
  struct Pair {
    uint64_t low = 0;   // the smaller of the two ids as index << 32 | generation
    uint64_t high = 0;
    bool trigger = false;
    ContactEvent event;
  };

  static bool Before(const Pair& x, const Pair& y);
  void Record(const btPersistentManifold& manifold, const BodyTable& bodies);

  std::vector<Pair> current;
  std::vector<Pair> previous;  // sorted, unique
  std::vector<ContactEvent> contactEnters;
  std::vector<ContactEvent> contactExits;
  std::vector<ContactEvent> triggerEnters;
  std::vector<ContactEvent> triggerExits;
};

}  // namespace engine::bullet
