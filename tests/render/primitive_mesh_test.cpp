// The primitive shapes made in code: their size, unit normals pointing out, triangles that face
// outwards for back-face culling, and indices in range; the procedural textures tile.
#include "app/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/render/procedural_texture.h"

namespace {

using engine::PrimitiveMesh;
using engine::Vec3;

Vec3 At(const render::MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec3 NormalOf(const render::MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

struct Shape {
  PrimitiveMesh mesh;
  Vec3 halfSize;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, HasItsSizeWithOutwardNormalsAndFacesWoundForCulling) {
  const Shape shape = GetParam();
  for (const render::Detail detail : {render::Detail{}, render::kShadowDetail}) {
    const render::MeshData mesh = render::MakePrimitive(shape.mesh, detail);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vec3 low(1e9f), high(-1e9f);
    for (const render::MeshVertex& v : mesh.vertices) {
      low = glm::min(low, At(v));
      high = glm::max(high, At(v));
      EXPECT_NEAR(glm::length(NormalOf(v)), 1.0f, 1e-4f);
    }
    // Round shapes are polygons around y: along z a coarse one falls short by the cosine of
    // half a side's angle.
    const float shortfall = shape.mesh == PrimitiveMesh::Box || shape.mesh == PrimitiveMesh::Plane
                                ? 1.0f
                                : std::cos(3.14159265f / static_cast<float>(detail.segments));
    for (int axis = 0; axis < 3; ++axis) {
      const float least = axis == 2 ? shape.halfSize[axis] * shortfall : shape.halfSize[axis];
      EXPECT_LE(high[axis], shape.halfSize[axis] + 1e-4f) << "axis " << axis;
      EXPECT_GE(high[axis], least - 1e-4f) << "axis " << axis;
      EXPECT_NEAR(low[axis], -high[axis], 1e-4f) << "axis " << axis;
    }
    for (size_t k = 0; k < mesh.indices.size(); k += 3) {
      ASSERT_LT(mesh.indices[k + 2], mesh.vertices.size());
      const render::MeshVertex &a = mesh.vertices[mesh.indices[k]], &b = mesh.vertices[mesh.indices[k + 1]],
                               &c = mesh.vertices[mesh.indices[k + 2]];
      const Vec3 across = glm::cross(At(b) - At(a), At(c) - At(a));
      if (glm::length(across) < 1e-7f) continue;  // the cone's tip
      // Counter-clockwise seen from outside in the left-handed frame is, in right-handed
      // arithmetic, a cross product pointing in, against the surface's normal.
      EXPECT_LT(glm::dot(across, NormalOf(a) + NormalOf(b) + NormalOf(c)), 0.0f) << "triangle " << k / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(Shape{PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}},
                                           Shape{PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
                                           Shape{PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}},
                                           Shape{PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}},
                                           Shape{PrimitiveMesh::Cone, {0.5f, 0.5f, 0.5f}},
                                           Shape{PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}}));

TEST(ProceduralTextureTest, GroundsTileAcrossTheirEdgesAndMarksFadeOutAtTheirRim) {
  EXPECT_FALSE(render::MakeProceduralTexture("grass").has_value());  // without the prefix
  EXPECT_FALSE(render::MakeProceduralTexture("procedural/lava").has_value());

  const auto grass = render::MakeProceduralTexture("procedural/grass");
  ASSERT_TRUE(grass.has_value());
  EXPECT_EQ(grass->rgba, render::MakeProceduralTexture("procedural/grass")->rgba);
  const int w = grass->width;
  auto green = [&](int x, int y) {
    return static_cast<int>(
        grass->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 1]);
  };
  // Across the seam (last column to first) the pixels differ no more than next to each other.
  long seam = 0, inside = 0;
  for (int y = 0; y < grass->height; ++y) {
    seam += std::abs(green(w - 1, y) - green(0, y));
    inside += std::abs(green(0, y) - green(1, y));
  }
  EXPECT_LT(seam, inside * 3 + grass->height);

  const auto scorch = render::MakeProceduralTexture("procedural/scorch");
  ASSERT_TRUE(scorch.has_value());
  const auto half = static_cast<size_t>(scorch->width / 2);  // square: half its height too
  const size_t middle = (half * static_cast<size_t>(scorch->width) + half) * 4;
  EXPECT_GT(scorch->rgba[middle + 3], 200);
  EXPECT_EQ(scorch->rgba[3], 0);  // a corner
}

}  // namespace
