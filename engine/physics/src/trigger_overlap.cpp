#include "trigger_overlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::bullet {
namespace {

// Calls `fn` with each triangle of a mesh, as a convex piece, while the piece exists, until it
// returns true.
template <class Fn>
class TrianglePieces : public btTriangleCallback {
public:
  TrianglePieces(const btTransform& meshTransform, btScalar meshMargin, Fn& each)
      : transform(meshTransform), margin(meshMargin), fn(each) {}
  void processTriangle(btVector3* triangle, int, int) override {
    if (done) return;
    btTriangleShape piece(triangle[0], triangle[1], triangle[2]);
    piece.setMargin(margin);
    done = fn(piece, transform);
  }
  bool done = false;

private:
  const btTransform& transform;
  btScalar margin;
  Fn& fn;
};

// Calls fn(const btConvexShape&, const btTransform&) for each convex piece of `shape`, placed at
// `transform`, whose bounds meet the box [min, max], until it returns true; returns whether it did.
template <class Fn>
bool ForEachPiece(const btCollisionShape& shape, const btTransform& transform, const btVector3& min,
                  const btVector3& max, Fn& fn) {
  if (!shape.isConvex()) {
    // Compounds and meshes are looked at in their own frame, against the bounds brought into it.
    btVector3 localMin, localMax;
    btTransformAabb(min, max, 0, transform.inverse(), localMin, localMax);
    if (shape.isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      const btDbvtVolume bounds = btDbvtVolume::FromMM(localMin, localMax);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // Each child's bounds in the compound's frame are kept by its tree (Bullet gives the
        // child list only through a non-const accessor; nothing is changed through it).
        const btDbvtNode* node = const_cast<btCompoundShape&>(compound).getChildList()[i].m_node;
        if (node != nullptr && !Intersect(node->volume, bounds)) continue;
        if (ForEachPiece(*compound.getChildShape(i), transform * compound.getChildTransform(i), min, max, fn))
          return true;
      }
      return false;
    }
    if (!shape.isConcave()) return false;
    TrianglePieces<Fn> pieces(transform, shape.getMargin(), fn);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&pieces, localMin, localMax);
    return pieces.done;
  }
  btVector3 pieceMin, pieceMax;
  shape.getAabb(transform, pieceMin, pieceMax);
  return TestAabbAgainstAabb2(pieceMin, pieceMax, min, max) && fn(static_cast<const btConvexShape&>(shape), transform);
}

enum class Meeting { Apart, Touching, Unknown };

// A sphere against a sphere, a capsule or a box, worked out directly: most triggers are spheres.
// The normal runs from the other piece towards the sphere.
Meeting SphereMeets(const btSphereShape& sphere, const btTransform& ts, const btConvexShape& other,
                    const btTransform& to, Overlap& found) {
  const btVector3 centre = ts.getOrigin();
  const btScalar radius = sphere.getRadius();
  btVector3 closest;      // the point of the other piece's core nearest the centre
  btScalar rounding = 0;  // how far the other's surface lies out from its core
  switch (other.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      closest = to.getOrigin();
      rounding = static_cast<const btSphereShape&>(other).getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(other);
      const btVector3 axis = to.getBasis().getColumn(capsule.getUpAxis());
      const btScalar along = (centre - to.getOrigin()).dot(axis);
      closest = to.getOrigin() + axis * btClamped(along, -capsule.getHalfHeight(), capsule.getHalfHeight());
      rounding = capsule.getRadius();
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(other).getHalfExtentsWithMargin();
      const btVector3 local = to.invXform(centre);
      btVector3 clamped = local;
      clamped.setMax(-half);
      clamped.setMin(half);
      if (clamped == local) {
        // The centre is inside the box.
        const btVector3 apart = centre - to.getOrigin();
        found.normal = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
        found.point = centre;
        return Meeting::Touching;
      }
      closest = to * clamped;
      break;
    }
    default: return Meeting::Unknown;
  }
  const btVector3 apart = centre - closest;
  const btScalar distance = apart.length();
  if (distance > radius + rounding) return Meeting::Apart;
  found.normal = distance > SIMD_EPSILON ? apart / distance : btVector3(0, 1, 0);
  found.point = (centre - found.normal * radius + closest + found.normal * rounding) * btScalar(0.5);
  return Meeting::Touching;
}

// Any two convex pieces: the distance between their cores less their margins.
Meeting PiecesMeet(const btConvexShape& pa, const btTransform& ta, const btConvexShape& pb, const btTransform& tb,
                   Overlap& found) {
  if (pa.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const Meeting m = SphereMeets(static_cast<const btSphereShape&>(pa), ta, pb, tb, found);
    if (m != Meeting::Unknown) return m;
  }
  if (pb.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const Meeting m = SphereMeets(static_cast<const btSphereShape&>(pb), tb, pa, ta, found);
    if (m == Meeting::Touching) found.normal = -found.normal;
    if (m != Meeting::Unknown) return m;
  }
  const btScalar margins = pa.getMargin() + pb.getMargin();
  btGjkEpaSolver2::sResults gap;
  if (btGjkEpaSolver2::Distance(&pa, ta, &pb, tb, tb.getOrigin() - ta.getOrigin(), gap)) {
    if (gap.distance > margins) return Meeting::Apart;
    // Each surface lies a margin out from its core, towards the other.
    const btVector3 apart = gap.witnesses[0] - gap.witnesses[1];
    found.normal = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
    found.point =
        (gap.witnesses[0] - found.normal * pa.getMargin() + gap.witnesses[1] + found.normal * pb.getMargin()) *
        btScalar(0.5);
    return Meeting::Touching;
  }
  // The cores overlap: no gap can be measured, and the point lies between the pieces.
  const btVector3 apart = ta.getOrigin() - tb.getOrigin();
  found.normal = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
  found.point = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
  return Meeting::Touching;
}

// Whether a body that is a sphere reaches into the bounds [min, max] of the other: a large
// sphere's own bounds take in much that it does not reach.
bool SphereReaches(const btCollisionObject& object, const btVector3& min, const btVector3& max) {
  const btCollisionShape& shape = *object.getCollisionShape();
  if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
  const btVector3& centre = object.getWorldTransform().getOrigin();
  btVector3 nearest = centre;
  nearest.setMax(min);
  nearest.setMin(max);
  const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
  return centre.distance2(nearest) <= radius * radius;
}

}  // namespace

bool Overlaps(const btCollisionObject& a, const btCollisionObject& b, Overlap& out) {
  btVector3 aMin, aMax, bMin, bMax;
  a.getCollisionShape()->getAabb(a.getWorldTransform(), aMin, aMax);
  b.getCollisionShape()->getAabb(b.getWorldTransform(), bMin, bMax);
  if (!TestAabbAgainstAabb2(aMin, aMax, bMin, bMax) || !SphereReaches(a, bMin, bMax) || !SphereReaches(b, aMin, aMax))
    return false;

  // The first two pieces found to meet settle it and name the pair's point, as the first of a
  // compound body's contact manifolds did.
  auto eachOfA = [&](const btConvexShape& pa, const btTransform& ta) {
    btVector3 pieceMin, pieceMax;
    pa.getAabb(ta, pieceMin, pieceMax);
    auto eachOfB = [&](const btConvexShape& pb, const btTransform& tb) {
      return PiecesMeet(pa, ta, pb, tb, out) == Meeting::Touching;
    };
    return ForEachPiece(*b.getCollisionShape(), b.getWorldTransform(), pieceMin, pieceMax, eachOfB);
  };
  return ForEachPiece(*a.getCollisionShape(), a.getWorldTransform(), bMin, bMax, eachOfA);
}

}  // namespace engine::bullet
