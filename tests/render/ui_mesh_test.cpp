// The interface geometry, without a context: a fill covers exactly its share of the image for
// every method, origin and direction, and nine slices cover the rectangle with the tile's
// borders unscaled.
#include "app/render/ui_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::FillMethod;
using engine::Rect;
using glm::vec2;

// The area the mesh's triangles cover, and whether every vertex lies inside `bounds`.
struct Covered {
  float area = 0.0f;
  bool inside = true;
};

Covered Cover(const render::UiMesh& mesh, const Rect& bounds) {
  Covered c;
  const auto vertices = mesh.Vertices();
  const auto indices = mesh.Indices();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
               d = vertices[indices[i + 2]].position;
    c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  for (const render::UiVertex& v : vertices) {
    c.inside = c.inside && v.position.x >= bounds.min.x - 1e-3f && v.position.x <= bounds.max.x + 1e-3f &&
               v.position.y >= bounds.min.y - 1e-3f && v.position.y <= bounds.max.y + 1e-3f;
  }
  return c;
}

TEST(UiMeshTest, AFillCoversItsShareForEveryMethodOriginAndDirection) {
  const Rect rect{{10, 20}, {110, 80}};  // 100 x 60, not square
  const float area = 6000.0f;
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                            FillMethod::Radial360}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.62f, 0.9f, 1.0f}) {
          SCOPED_TRACE(std::to_string(static_cast<int>(method)) + " origin " + std::to_string(origin) +
                       (clockwise ? " clockwise " : " anticlockwise ") + std::to_string(amount));
          render::UiMesh mesh;
          mesh.AddImage(rect, {{0, 0, 1, 1}}, glm::u8vec4(255), {method, amount, origin, clockwise});
          const Covered covered = Cover(mesh, rect);
          const bool radial = method != FillMethod::Horizontal && method != FillMethod::Vertical;
          // A sweep's share of the area is its share of the turn where it reaches a corner or an
          // edge's middle (at a half and the whole, for each kind); between, it only grows.
          if (!radial || amount == 0.0f || amount == 0.5f || amount == 1.0f) {
            EXPECT_NEAR(covered.area, area * amount, 0.5f);
          } else {
            EXPECT_GT(covered.area, 0.0f);
            EXPECT_LT(covered.area, area);
          }
          EXPECT_TRUE(covered.inside);
        }
      }
    }
  }
}

TEST(UiMeshTest, ARadialFillGrowsWithItsAmountAndItsTwoDirectionsMirror) {
  const Rect rect{{0, 0}, {80, 80}};
  for (FillMethod method : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
    float last = 0.0f;
    for (int step = 1; step <= 20; ++step) {
      const float amount = static_cast<float>(step) / 20.0f;
      render::UiMesh ahead, back;
      ahead.AddImage(rect, {{0, 0, 1, 1}}, glm::u8vec4(255), {method, amount, 1, true});
      back.AddImage(rect, {{0, 0, 1, 1}}, glm::u8vec4(255), {method, amount, 1, false});
      const float area = Cover(ahead, rect).area;
      EXPECT_GT(area, last) << static_cast<int>(method) << " at " << amount;
      EXPECT_NEAR(Cover(back, rect).area, area, 0.5f);  // a square sweeps alike both ways
      last = area;
    }
  }
}

TEST(UiMeshTest, NineSlicesCoverTheRectangleAndKeepTheBordersUnscaled) {
  const Rect rect{{0, 0}, {200, 50}};
  const render::UiSource tile{{0.0f, 0.0f, 0.5f, 0.5f}, 10, false};  // 21 texels in half the texture
  render::UiMesh mesh;
  mesh.AddImage(rect, tile, glm::u8vec4(255));
  EXPECT_NEAR(Cover(mesh, rect).area, 10000.0f, 0.5f);
  // The vertex at the inner corner of the bottom left slice sits at the border's end in the tile.
  bool found = false;
  for (const render::UiVertex& v : mesh.Vertices()) {
    if (v.position != vec2(10, 10)) continue;
    if (std::abs(v.uv.x - 0.5f * 10.0f / 21.0f) < 1e-5f) found = true;
  }
  EXPECT_TRUE(found);

  render::UiMesh hollow;
  hollow.AddImage(rect, {tile.uv, 10, true}, glm::u8vec4(255));
  EXPECT_NEAR(Cover(hollow, rect).area, 10000.0f - 180.0f * 30.0f, 0.5f);

  render::UiMesh half;  // a fill cuts every slice
  half.AddImage(rect, tile, glm::u8vec4(255), {FillMethod::Radial360, 0.5f, 0, true});
  EXPECT_NEAR(Cover(half, rect).area, 5000.0f, 0.5f);
}

TEST(UiMeshTest, BatchesBreakOnlyWhereTheTextureChanges) {
  render::UiMesh mesh;
  const Rect rect{{0, 0}, {10, 10}};
  mesh.UseTexture(1);
  mesh.AddImage(rect, {}, glm::u8vec4(255));
  mesh.UseTexture(1);
  mesh.AddImage(rect, {}, glm::u8vec4(255));
  mesh.UseTexture(2);
  mesh.UseTexture(3);  // nothing drawn with 2
  mesh.AddImage(rect, {}, glm::u8vec4(255));
  mesh.UseTexture(1);
  mesh.AddImage(rect, {}, glm::u8vec4(255));
  ASSERT_EQ(mesh.Batches().size(), 3u);
  EXPECT_EQ(mesh.Batches()[0].texture, 1u);
  EXPECT_EQ(mesh.Batches()[0].indexCount, 12u);
  EXPECT_EQ(mesh.Batches()[1].texture, 3u);
  EXPECT_EQ(mesh.Batches()[2].firstIndex, 18u);
}

}  // namespace
