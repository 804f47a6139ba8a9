#include "trigger_overlap.h"

#include <limits>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::bullet {
namespace {

// Calls `fn` with each triangle of a mesh, as a convex piece, while the piece exists.
template <class Fn>
class TrianglePieces : public btTriangleCallback {
public:
  TrianglePieces(const btTransform& meshTransform, btScalar meshMargin, Fn& each)
      : transform(meshTransform), margin(meshMargin), fn(each) {}
  void processTriangle(btVector3* triangle, int, int) override {
    btTriangleShape piece(triangle[0], triangle[1], triangle[2]);
    piece.setMargin(margin);
    fn(piece, transform);
  }

private:
  const btTransform& transform;
  btScalar margin;
  Fn& fn;
};

// Calls fn(const btConvexShape&, const btTransform&) for each convex piece of `shape`, placed at
// `transform`, whose bounds meet the box [min, max].
template <class Fn>
void ForEachPiece(const btCollisionShape& shape, const btTransform& transform, const btVector3& min,
                  const btVector3& max, Fn& fn) {
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      ForEachPiece(*compound.getChildShape(i), transform * compound.getChildTransform(i), min, max, fn);
    return;
  }
  if (shape.isConcave()) {
    // The mesh is walked in its own frame, over the bounds brought into it.
    btVector3 localMin, localMax;
    btTransformAabb(min, max, 0, transform.inverse(), localMin, localMax);
    TrianglePieces<Fn> pieces(transform, shape.getMargin(), fn);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&pieces, localMin, localMax);
    return;
  }
  if (!shape.isConvex()) return;
  btVector3 pieceMin, pieceMax;
  shape.getAabb(transform, pieceMin, pieceMax);
  if (TestAabbAgainstAabb2(pieceMin, pieceMax, min, max)) fn(static_cast<const btConvexShape&>(shape), transform);
}

}  // namespace

bool Overlaps(const btCollisionObject& a, const btCollisionObject& b, Overlap& out) {
  btVector3 aMin, aMax, bMin, bMax;
  a.getCollisionShape()->getAabb(a.getWorldTransform(), aMin, aMax);
  b.getCollisionShape()->getAabb(b.getWorldTransform(), bMin, bMax);
  if (!TestAabbAgainstAabb2(aMin, aMax, bMin, bMax)) return false;

  // The pieces' gap less their margins: at or below zero they touch. Cores that overlap (where
  // no gap can be measured) count as deeper than any touch within the margins.
  btScalar deepest = std::numeric_limits<btScalar>::max();
  auto test = [&](const btConvexShape& pa, const btTransform& ta, const btConvexShape& pb, const btTransform& tb) {
    const btScalar margins = pa.getMargin() + pb.getMargin();
    btGjkEpaSolver2::sResults gap;
    btScalar depth;
    Overlap found;
    if (btGjkEpaSolver2::Distance(&pa, ta, &pb, tb, tb.getOrigin() - ta.getOrigin(), gap)) {
      depth = gap.distance - margins;
      if (depth > 0) return;
      // Each surface lies a margin out from its core, towards the other.
      const btVector3 apart = gap.witnesses[0] - gap.witnesses[1];
      found.normal = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
      found.point =
          (gap.witnesses[0] - found.normal * pa.getMargin() + gap.witnesses[1] + found.normal * pb.getMargin()) *
          btScalar(0.5);
    } else {
      depth = -margins;
      const btVector3 apart = ta.getOrigin() - tb.getOrigin();
      found.normal = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
      found.point = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    }
    if (depth < deepest) {
      deepest = depth;
      out = found;
    }
  };
  auto eachOfA = [&](const btConvexShape& pa, const btTransform& ta) {
    btVector3 pieceMin, pieceMax;
    pa.getAabb(ta, pieceMin, pieceMax);
    auto eachOfB = [&](const btConvexShape& pb, const btTransform& tb) { test(pa, ta, pb, tb); };
    ForEachPiece(*b.getCollisionShape(), b.getWorldTransform(), pieceMin, pieceMax, eachOfB);
  };
  ForEachPiece(*a.getCollisionShape(), a.getWorldTransform(), bMin, bMax, eachOfA);
  return deepest <= 0;
}

}  // namespace engine::bullet
