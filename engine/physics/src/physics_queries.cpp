// Ray casts, box casts and sphere overlaps. Every callback and probe lives on the stack and
// the broadphase walks reuse their stacks, so a query allocates nothing.
#include <algorithm>
#include <bit>

#include "bullet_math.h"
#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "physics_world_impl.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// The one filter of every query: the body's layer bit in the mask, and triggers when asked for.
bool Passes(const btBroadphaseProxy* proxy, uint32_t mask, QueryTriggers triggers) {
  // Just the body's group bit is tested against the query's mask. The proxy's own filter mask is
  // not looked at, so a query can find a body whatever that body collides with.
  if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
  // The client object is read only when triggers are to be skipped. A trigger is known here by its
  // missing contact response.
  return triggers == QueryTriggers::Collide ||
         static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

// Bullet asks needsCollision before it tests a body's shape. The base class then keeps the nearest
// hit as a fraction of the way from start to end, which Raycast turns into a distance.
struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to, uint32_t layerMask, QueryTriggers which)
      : ClosestRayResultCallback(from, to), mask(layerMask), triggers(which) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }

  uint32_t mask;
  QueryTriggers triggers;
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
  SweepQuery(const btVector3& from, const btVector3& to, uint32_t layerMask, QueryTriggers which)
      : ClosestConvexResultCallback(from, to), mask(layerMask), triggers(which) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }
  // The returned fraction is the limit for the rest of the sweep. Handing back the current closest
  // one for a body held at the start leaves that limit as it was, so a body further along can
  // still be hit.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // A body the box holds at its start is no hit, as for a ray that starts inside a body.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  uint32_t mask;
  QueryTriggers triggers;
};

// Collects each body that the probe touches or holds, once.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  OverlapQuery(const btCollisionObject& sphere, uint32_t layerMask, QueryTriggers which, std::span<BodyId> found)
      : probe(sphere), mask(layerMask), triggers(which), out(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask, triggers); }

  // Runs once per contact point, so one body may come by several times. What is returned does not
  // matter to a contact test; the results are in `out`, `count` and `overflowed`.
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports near points within its contact margin; only real touches count.
    if (point.getDistance() > 0) return 0;
    // The probe can stand on either side of the pair, so the body is whichever side is not the
    // probe.
    const btCollisionObject* object =
        a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
    const BodyId id = bullet::BodyTable::IdOf(*object);
    const auto found = out.first(count);
    // Looking for duplicates before testing for room matters: another point of a body already
    // written must not count as overflow when the output is full.
    if (std::find(found.begin(), found.end(), id) != found.end()) return 0;
    if (count == out.size()) {
      overflowed = true;
      return 0;
    }
    out[count++] = id;
    return 0;
  }

  const btCollisionObject& probe;
  uint32_t mask;
  QueryTriggers triggers;
  std::span<BodyId> out;
  std::size_t count = 0;
  bool overflowed = false;
};

// Hands each body of a layer tree whose bounds meet the probe's to the narrow test. Leaves are
// kept larger than their bodies: the bodies' own bounds are looked at first.
struct OverlapLeaves : btDbvt::ICollide {
  OverlapLeaves(btCollisionWorld& bulletWorld, btCollisionObject& sphere, const btDbvtVolume& sphereBounds,
                OverlapQuery& overlap)
      : world(bulletWorld), probe(sphere), bounds(sphereBounds), query(overlap) {}
  void Process(const btDbvtNode* leaf) override {
    auto* object = static_cast<btCollisionObject*>(leaf->data);
    // The layer trees are walked directly and contactPairTest does not ask the callback's filter,
    // so it is applied here.
    if (!query.needsCollision(object->getBroadphaseHandle())) return;
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    if (!TestAabbAgainstAabb2(min, max, bounds.Mins(), bounds.Maxs())) return;
    // Touching points come back through OverlapQuery::addSingleResult before this call returns.
    world.contactPairTest(&probe, object, query);
  }

  btCollisionWorld& world;
  btCollisionObject& probe;
  const btDbvtVolume& bounds;
  OverlapQuery& query;
};

// The length a query travels, or 0 when it goes nowhere.
float QueryLength(Vec3 direction, float maxDistance) {
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!(maxDistance > 0) || Normalized(direction) == Vec3(0.0f)) return 0.0f;
  // An infinite distance passes the test above and is cut to the limit here, which keeps the end
  // point finite.
  return std::min(maxDistance, kMaxQueryDistance);
}

}  // namespace

// The object must belong to a body still in the table, as the result of Find is used without a
// check. `distance` is in world units, already scaled from Bullet's fraction.
RayHit PhysicsWorld::Impl::MakeHit(const btCollisionObject& object, const btVector3& point, const btVector3& normal,
                                   float distance) const {
  const BodyId id = bullet::BodyTable::IdOf(object);
  return {.body = id,
          .userData = bodies.Find(id)->userData,
          .point = FromBt(point),
          .normal = Normalized(FromBt(normal)),
          .distance = distance};
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                            QueryTriggers triggers) const {
  const float length = QueryLength(direction, maxDistance);
  // Comparing with exactly 0 is enough, since QueryLength returns that very value for a query that
  // goes nowhere.
  if (length == 0 || mask == 0) return std::nullopt;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + Normalized(direction) * length);
  RayQuery query(from, to, mask, triggers);
  impl->world.rayTest(from, to, query);
  if (!query.hasHit()) return std::nullopt;
  // The ray is `length` long, so the hit fraction times `length` is the distance: a fraction of
  // 0.2 on a ray of 50 gives 10.
  return impl->MakeHit(*query.m_collisionObject, query.m_hitPointWorld, query.m_hitNormalWorld,
                       query.m_closestHitFraction * length);
}

std::optional<RayHit> PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                            float maxDistance, uint32_t mask, QueryTriggers triggers) const {
  if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) {
    Log::Warning("PhysicsWorld::BoxCast: the half extents must be above zero; nothing was hit");
    return std::nullopt;
  }
  const float length = QueryLength(direction, maxDistance);
  if (length == 0 || mask == 0) return std::nullopt;
  const btBoxShape box(ToBt(halfExtents));
  // Both ends of the sweep share this one unit rotation, so the box slides without turning.
  const Quat turn = glm::normalize(rotation);
  const btTransform from = ToBt(center, turn);
  const btTransform to = ToBt(center + Normalized(direction) * length, turn);
  SweepQuery query(from.getOrigin(), to.getOrigin(), mask, triggers);
  impl->world.convexSweepTest(&box, from, to, query);
  if (!query.hasHit()) return std::nullopt;
  return impl->MakeHit(*query.m_hitCollisionObject, query.m_hitPointWorld, query.m_hitNormalWorld,
                       query.m_closestHitFraction * length);
}

std::size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t mask, std::span<BodyId> out,
                                        QueryTriggers triggers) const {
  if (!(radius > 0)) {
    Log::Warning("PhysicsWorld::OverlapSphere: the radius must be above zero; nothing was found");
    return 0;
  }
  // An output without room returns here, before anything could be counted as overflow and logged.
  if (mask == 0 || out.empty()) return 0;
  btSphereShape sphere(radius);
  // The probe is never added to the world. It only lends its shape and transform to the pair
  // tests, and must outlive `query` and `leaves`, which hold references to it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapQuery query(probe, mask, triggers, out);
  const btDbvtVolume bounds = btDbvtVolume::FromCR(ToBt(center), radius);
  OverlapLeaves leaves(impl->world, probe, bounds, query);
  // Visits the set bits from the lowest up, as `layers & (layers - 1)` clears the lowest one. A
  // mask of 0b1010 walks tree 1, leaves 0b1000, walks tree 3 and ends at 0.
  for (uint32_t layers = mask; layers != 0; layers &= layers - 1) {
    const btDbvt& tree = impl->layerTrees[static_cast<size_t>(std::countr_zero(layers))];
    tree.collideTVNoStackAlloc(tree.m_root, bounds, impl->queryStack, leaves);
  }
  if (query.overflowed)
    Log::Warning("PhysicsWorld::OverlapSphere: more bodies than the output holds; the rest were dropped");
  return query.count;
}

}  // namespace engine
