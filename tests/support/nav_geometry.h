#pragma once
// Static level geometry for navigation tests and benchmarks: floors and boxes as a triangle soup.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"

namespace testing_support {

struct NavGeometry {
  std::vector<engine::Vec3> vertices;
  std::vector<int> indices;

  // A horizontal floor at height `y` over [minX, maxX] x [minZ, maxZ], walkable side up.
  void AddFloor(float minX, float minZ, float maxX, float maxZ, float y = 0.0f);
  // A closed box between two corners; its sides block agents, its top is walkable.
  void AddBox(engine::Vec3 min, engine::Vec3 max);
  // A quad a-b-c-d facing `outward` (the side an agent could stand on, for a floor).
  void AddQuad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 outward);
};

// A square floor `size` metres across centred on the origin, with `obstacles` boxes 1 to 6 m
// wide and 2 to 4 m tall scattered over it by `seed`.
NavGeometry MakeObstacleField(float size, int obstacles, uint64_t seed);

}  // namespace testing_support
