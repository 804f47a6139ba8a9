/*
 * Works out which pairs of bodies began or stopped touching by comparing the sorted pairs of two
 * successive steps. Begin has to clear the current step before the simulation runs, because
 * trigger pairs arrive through TestTriggerPair while it does. Update then adds the contact
 * manifolds, merges the result against the previous step and swaps the two.
 */
#include "pair_tracker.h"

#include <algorithm>
#include <utility>

#include "bullet_math.h"
#include "trigger_overlap.h"

namespace engine::bullet {
namespace {

constexpr std::size_t kReservedPairs = 1024;
constexpr std::size_t kReservedEvents = 256;

// The generation is part of the key, so a new body in a reused slot does not continue the old
// one's pairs. Index 3 with generation 2 gives 0x0000000300000002.
uint64_t Key(BodyId id) { return uint64_t{id.index} << 32 | id.generation; }

}  // namespace

PairTracker::PairTracker() {
  for (Step* step : {&current, &previous}) {
    step->pairs.reserve(kReservedPairs);
    step->events.reserve(kReservedPairs);
  }
  for (auto* list : {&contactEnters, &contactExits, &triggerEnters, &triggerExits}) list->reserve(kReservedEvents);
}

void PairTracker::Begin() {
  current.pairs.clear();
  current.events.clear();
}

void PairTracker::Record(const btPersistentManifold& manifold) {
  const int count = manifold.getNumContacts();
  // Bullet can keep a manifold for bodies that are near but not touching; without points it is no
  // contact.
  if (count == 0) return;
  // Distances are negative in penetration, so the smallest is the deepest: of 0.01, -0.02 and
  // -0.005 the second is taken.
  int deepest = 0;
  for (int i = 1; i < count; ++i)
    if (manifold.getContactPoint(i).getDistance() < manifold.getContactPoint(deepest).getDistance()) deepest = i;
  const btManifoldPoint& point = manifold.getContactPoint(deepest);
  Add(*manifold.getBody0(), *manifold.getBody1(),
      FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5)),
      FromBt(point.m_normalWorldOnB));
}

void PairTracker::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
  Overlap overlap;
  if (Overlaps(a, b, overlap)) Add(a, b, FromBt(overlap.point), FromBt(overlap.normal));
}

void PairTracker::Add(const btCollisionObject& objectA, const btCollisionObject& objectB, Vec3 point, Vec3 normal) {
  ContactEvent event{.a = BodyTable::IdOf(objectA), .b = BodyTable::IdOf(objectB), .point = point, .normal = normal};
  const bool triggerA = !objectA.hasContactResponse();
  const bool triggerB = !objectB.hasContactResponse();
  if (triggerB && !triggerA) {
    std::swap(event.a, event.b);
    // The normal runs from b towards a, so it has to turn round when the two change places.
    event.normal = -event.normal;
  }
  const uint64_t keyA = Key(event.a);
  const uint64_t keyB = Key(event.b);
  // Ordering the keys makes a pair compare equal in both steps, whichever body Bullet names first.
  current.pairs.push_back({.low = std::min(keyA, keyB),
                           .high = std::max(keyA, keyB),
                           .event = static_cast<uint32_t>(current.events.size()),
                           .trigger = triggerA || triggerB});
  current.events.push_back(event);
}

ContactEvent PairTracker::Emit(const Step& step, const Pair& pair, const BodyTable& bodies) {
  ContactEvent event = step.events[pair.event];
  // Find's result is used unchecked, so both bodies must still be in the table; Update tests
  // IsLive before it emits an exit.
  event.userDataA = bodies.Find(event.a)->userData;
  event.userDataB = bodies.Find(event.b)->userData;
  return event;
}

void PairTracker::Update(btDispatcher& dispatcher, const BodyTable& bodies) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) Record(*dispatcher.getInternalManifoldPointer()[i]);
  const auto before = [](const Pair& x, const Pair& y) { return x.low != y.low ? x.low < y.low : x.high < y.high; };
  const auto same = [](const Pair& x, const Pair& y) { return x.low == y.low && x.high == y.high; };
  // A compound body meets another through one manifold per child shape: keep one per pair.
  std::sort(current.pairs.begin(), current.pairs.end(), before);
  // Events of the dropped duplicates stay in the list, which keeps the indices held by the
  // remaining pairs right.
  current.pairs.erase(std::unique(current.pairs.begin(), current.pairs.end(), same), current.pairs.end());

  for (auto* list : {&contactEnters, &contactExits, &triggerEnters, &triggerExits}) list->clear();
  std::size_t now = 0;
  std::size_t then = 0;
  const std::vector<Pair>& nowPairs = current.pairs;
  const std::vector<Pair>& thenPairs = previous.pairs;
  // A merge of two sorted lists. With pairs 1 and 3 now and 1 and 2 before, 1 is in both and gives
  // no event, 2 is an exit and 3 an enter.
  while (now < nowPairs.size() || then < thenPairs.size()) {
    if (then == thenPairs.size() || (now < nowPairs.size() && before(nowPairs[now], thenPairs[then]))) {
      const Pair& pair = nowPairs[now++];
      (pair.trigger ? triggerEnters : contactEnters).push_back(Emit(current, pair, bodies));
    } else if (now == nowPairs.size() || before(thenPairs[then], nowPairs[now])) {
      // Pairs that ended because a body went away are the owner's doing, not an exit.
      const Pair& pair = thenPairs[then++];
      const ContactEvent& last = previous.events[pair.event];
      if (bodies.IsLive(last.a) && bodies.IsLive(last.b))
        (pair.trigger ? triggerExits : contactExits).push_back(Emit(previous, pair, bodies));
    } else {
      ++now;
      ++then;
    }
  }
  // Swapping keeps the storage of both steps for reuse; the older pairs remain in `current` until
  // Begin clears them.
  std::swap(current, previous);
}

}  // namespace engine::bullet
