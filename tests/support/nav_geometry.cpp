/*
 * Builds triangle soups out of quads: floors and boxes both go through AddQuad, which appends four
 * vertices and two triangles and settles the winding. Geometry only accumulates, so one object can
 * hold a whole level.
 */
#include "tests/support/nav_geometry.h"

#include "engine/base/random.h"

namespace testing_support {

using engine::Vec3;

void NavGeometry::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  // Indices count from the vertices already present, so this must be read before the insert.
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Navigation counts a triangle as facing the way cross(b - a, c - a) points.
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  } else {
    // Swapping the last two corners of both triangles turns them over, so callers may list corners
    // in either direction around the quad.
    indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
}

void NavGeometry::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
  AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}, engine::kUp);
}

void NavGeometry::AddBox(Vec3 min, Vec3 max) {
  // The digits give x, y and z in turn, 0 for min and 1 for max.
  const Vec3 p000{min.x, min.y, min.z}, p001{min.x, min.y, max.z}, p010{min.x, max.y, min.z};
  const Vec3 p011{min.x, max.y, max.z}, p100{max.x, min.y, min.z}, p101{max.x, min.y, max.z};
  const Vec3 p110{max.x, max.y, min.z}, p111{max.x, max.y, max.z};
  AddQuad(p010, p011, p111, p110, engine::kUp);
  AddQuad(p000, p100, p101, p001, -engine::kUp);
  AddQuad(p000, p001, p011, p010, -engine::kRight);
  AddQuad(p100, p110, p111, p101, engine::kRight);
  AddQuad(p000, p010, p110, p100, -engine::kForward);
  AddQuad(p001, p101, p111, p011, engine::kForward);
}

NavGeometry MakeObstacleField(float size, int obstacles, uint64_t seed) {
  NavGeometry level;
  const float half = size / 2.0f;
  level.AddFloor(-half, -half, half, half);
  engine::Random random(seed);
  for (int i = 0; i < obstacles; ++i) {
    const Vec3 extent{random.Range(1.0f, 6.0f), random.Range(2.0f, 4.0f), random.Range(1.0f, 6.0f)};
    // The upper bound keeps the box on the floor: with size 40 and extent.x 6, the corner is at
    // most 14 and the far side 20.
    const Vec3 corner{random.Range(-half, half - extent.x), 0.0f, random.Range(-half, half - extent.z)};
    level.AddBox(corner, corner + extent);
  }
  return level;
}

}  // namespace testing_support
