#pragma once
// Whether two bodies' shapes meet, for trigger pairs: a distance test between their convex pieces
// (compound children, mesh triangles near the other body), which builds no contact manifold.
#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

struct Overlap {
  btVector3 point{0, 0, 0};   // where the two meet, world [m]
  btVector3 normal{0, 0, 0};  // unit, from b towards a
};

// True when the shapes of `a` and `b` touch or overlap where they are now; `out` then holds where
// the first two pieces found to meet do.
bool Overlaps(const btCollisionObject& a, const btCollisionObject& b, Overlap& out);

}  // namespace engine::bullet
