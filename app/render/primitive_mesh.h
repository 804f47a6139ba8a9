#pragma once
// The built-in primitive shapes as triangle lists, made in code: box (1 m cube), sphere (1 m
// across), capsule and cylinder (1 m across, 2 m tall), cone (1 m across, 1 m tall, the tip up)
// and plane (10 m square facing up), each centred on its object's origin. Triangles wind
// counter-clockwise seen from outside in a left-handed frame (x right, y up, z forward).
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace render {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle
};

// How finely round shapes are cut: sides around, and rings from pole to pole of a sphere (half
// of them on each end of a capsule).
struct Detail {
  int segments = 12;
  int rings = 6;
};
// Coarse enough for shadows, which show only an outline on the ground.
inline constexpr Detail kShadowDetail{6, 4};

MeshData MakePrimitive(engine::PrimitiveMesh shape, Detail detail = {});

}  // namespace render
