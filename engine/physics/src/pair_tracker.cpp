#include "pair_tracker.h"

#include <algorithm>
#include <utility>

#include "bullet_math.h"

namespace engine::bullet {
namespace {

constexpr std::size_t kReservedPairs = 1024;
constexpr std::size_t kReservedEvents = 256;

uint64_t Key(BodyId id) { return uint64_t{id.index} << 32 | id.generation; }

}  // namespace

PairTracker::PairTracker() {
  current.reserve(kReservedPairs);
  previous.reserve(kReservedPairs);
  for (auto* list : {&contactEnters, &contactExits, &triggerEnters, &triggerExits})
    list->reserve(kReservedEvents);
}

bool PairTracker::Before(const Pair& x, const Pair& y) {
  return x.low != y.low ? x.low < y.low : x.high < y.high;
}

void PairTracker::Record(const btPersistentManifold& manifold, const BodyTable& bodies) {
  const int count = manifold.getNumContacts();
  if (count == 0) return;
  const btCollisionObject* objectA = manifold.getBody0();
  const btCollisionObject* objectB = manifold.getBody1();
  ContactEvent event{.a = bodies.IdOf(*objectA), .b = bodies.IdOf(*objectB)};
  const Body* bodyA = bodies.Find(event.a);
  const Body* bodyB = bodies.Find(event.b);
  if (!bodyA || !bodyB) return;

  int deepest = 0;
  for (int i = 1; i < count; ++i)
    if (manifold.getContactPoint(i).getDistance() < manifold.getContactPoint(deepest).getDistance()) deepest = i;
  const btManifoldPoint& point = manifold.getContactPoint(deepest);
  event.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
  event.normal = FromBt(point.m_normalWorldOnB);
  event.userDataA = bodyA->userData;
  event.userDataB = bodyB->userData;

  const bool triggerA = !objectA->hasContactResponse();
  const bool triggerB = !objectB->hasContactResponse();
  if (triggerB && !triggerA) {
    std::swap(event.a, event.b);
    std::swap(event.userDataA, event.userDataB);
    event.normal = -event.normal;
  }
  const uint64_t keyA = Key(event.a);
  const uint64_t keyB = Key(event.b);
  current.push_back({.low = std::min(keyA, keyB),
                     .high = std::max(keyA, keyB),
                     .trigger = triggerA || triggerB,
                     .event = event});
}

void PairTracker::Update(btDispatcher& dispatcher, const BodyTable& bodies) {
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) Record(*dispatcher.getInternalManifoldPointer()[i], bodies);
  // A compound body meets another through one manifold per child shape: keep one per pair.
  std::sort(current.begin(), current.end(), Before);
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Pair& x, const Pair& y) { return x.low == y.low && x.high == y.high; }),
                current.end());

  for (auto* list : {&contactEnters, &contactExits, &triggerEnters, &triggerExits}) list->clear();
  std::size_t now = 0;
  std::size_t before = 0;
  while (now < current.size() || before < previous.size()) {
    if (before == previous.size() || (now < current.size() && Before(current[now], previous[before]))) {
      const Pair& pair = current[now++];
      (pair.trigger ? triggerEnters : contactEnters).push_back(pair.event);
    } else if (now == current.size() || Before(previous[before], current[now])) {
      // Pairs that ended because a body went away are the owner's doing, not an exit.
      const Pair& pair = previous[before++];
      if (bodies.IsLive(pair.event.a) && bodies.IsLive(pair.event.b))
        (pair.trigger ? triggerExits : contactExits).push_back(pair.event);
    } else {
      ++now;
      ++before;
    }
  }
  std::swap(current, previous);
}

}  // namespace engine::bullet
