/*
 * Builds navigation meshes from small levels made in code and checks what comes out: the nearest
 * surface points, the status given for refused input, and the bytes of a saved mesh. Most tests
 * send a level through BuildOrFail and then query the mesh or save it, while the rejection tests
 * call Build or Load directly to look at the status. Saved bytes serve as the strict measure of
 * equality, and sampled points are compared within a voxel or so where two builds may differ.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/support/nav_geometry.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshCode;
using engine::Vec3;
using testing_support::NavGeometry;

// A 10 m floor with a 2 m box in the middle and a raised 4 m deck, 1.5 m up, beside it.
NavGeometry SmallLevel() {
  NavGeometry level;
  level.AddFloor(-5, -5, 5, 5);
  level.AddBox({-1, 0, -1}, {1, 2, 1});
  level.AddFloor(6, -2, 10, 2, 1.5f);
  return level;
}

NavMesh BuildOrFail(const NavGeometry& level, const NavMeshBuildSettings& settings = {}) {
  engine::NavMeshResult result = NavMesh::Build(level.vertices, level.indices, settings);
  EXPECT_TRUE(result.Ok()) << engine::ToString(result.status.code) << ": " << result.status.detail;
  return std::move(*result.value);
}

TEST(NavMeshSample, FindsTheNearestSurfacePointOrNone) {
  const NavMesh mesh = BuildOrFail(SmallLevel());
  struct Case {
    const char* name;
    Vec3 point;
    float maxDistance;
    // No value means that nothing may be found. For the point at x -6, the floor ends at -5 and
    // the walkable edge lies 0.5 to 0.8 m further in, at -4.5 to -4.2, so the middle, -4.35, is
    // expected. From x -8 that edge is at least 3.5 m away, beyond the 2 m reach.
    std::optional<Vec3> expected;
  };
  // The walkable edge lies an agent radius inside the floor and around the box: 0.5 m, rounded
  // up to 0.2 m voxels and simplified, so 0.5 to 0.8 m.
  const Case cases[] = {
      {"above the floor", {3, 1.5f, 3}, 2.0f, Vec3{3, 0, 3}},
      {"below the floor", {-3, -0.5f, 2}, 1.0f, Vec3{-3, 0, 2}},
      {"beside the floor", {-6, 0, 0}, 2.0f, Vec3{-4.35f, 0, 0}},
      {"inside the box", {0, 0.5f, 0.8f}, 2.0f, Vec3{0, 0, 1.65f}},
      {"on the deck, not the floor under it", {8, 1.6f, 0}, 2.0f, Vec3{8, 1.5f, 0}},
      {"out of reach", {-8, 0, 0}, 2.0f, std::nullopt},
      {"negative radius", {3, 0, 3}, -1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Vec3> sample = mesh.SamplePosition(c.point, c.maxDistance);
    // Stops the test on a mismatch, so that past the next line both optionals hold a point and can
    // be read.
    ASSERT_EQ(sample.has_value(), c.expected.has_value());
    if (!sample) continue;
    // Voxels are 0.2 m wide, and the surface lies up to one 0.1 m voxel above the floor.
    EXPECT_NEAR(sample->x, c.expected->x, 0.2f);
    EXPECT_NEAR(sample->y, c.expected->y, 0.15f);
    EXPECT_NEAR(sample->z, c.expected->z, 0.2f);
  }
}

TEST(NavMeshBuild, RejectsBadInputWithAStatus) {
  const NavGeometry level = SmallLevel();
  NavGeometry wallOnly;
  // A vertical quad, 4 m wide and 3 m high. Its triangles are well formed, so the build has to get
  // past the geometry checks and fail for want of ground to walk on.
  wallOnly.AddQuad({0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}, -engine::kForward);
  // One index short, so the count is no longer a multiple of three.
  const std::vector<int> badCount(level.indices.begin(), level.indices.end() - 1);
  std::vector<int> outOfRange = level.indices;
  // With N vertices the valid indices run from 0 to N - 1, so N is the smallest one out of range.
  outOfRange[4] = static_cast<int>(level.vertices.size());
  struct Case {
    const char* name;
    // The spans own nothing: the level and the index vectors above must outlive the table.
    std::span<const Vec3> vertices;
    std::span<const int> indices;
    NavMeshBuildSettings settings;
    NavMeshCode expected;
  };
  const Case cases[] = {
      {"no triangles", {}, {}, {}, NavMeshCode::InvalidGeometry},
      {"index count", level.vertices, badCount, {}, NavMeshCode::InvalidGeometry},
      {"index out of range", level.vertices, outOfRange, {}, NavMeshCode::InvalidGeometry},
      {"zero cell size", level.vertices, level.indices, {.cellSize = 0.0f}, NavMeshCode::InvalidSettings},
      {"vertical slope", level.vertices, level.indices, {.agentMaxSlope = 90.0f}, NavMeshCode::InvalidSettings},
      {"tiny tiles", level.vertices, level.indices, {.tileSize = 4}, NavMeshCode::InvalidSettings},
      {"only a wall", wallOnly.vertices, wallOnly.indices, {}, NavMeshCode::NoWalkableArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::NavMeshResult result = NavMesh::Build(c.vertices, c.indices, c.settings);
    EXPECT_EQ(result.status.code, c.expected) << result.status.detail;
    EXPECT_FALSE(result.value.has_value());
    EXPECT_FALSE(result.status.detail.empty());
  }
}

TEST(NavMeshBuild, OneTileOrManyCoverTheSameGround) {
  const NavGeometry level = SmallLevel();
  const NavMesh solo = BuildOrFail(level, {.tileSize = 0});
  const NavMesh tiled = BuildOrFail(level, {.tileSize = 16});
  EXPECT_EQ(solo.TileCount(), 1);
  EXPECT_GT(tiled.TileCount(), 4);
  // The point at z 1.6 is beside the box, whose walkable edge lies between z 1.5 and 1.8. It is at
  // most 0.2 m off the mesh, within the 0.3 m reach.
  for (const Vec3 point : {Vec3{-4, 0, -4}, Vec3{4, 0, 3}, Vec3{0, 0, 1.6f}, Vec3{9, 1.5f, 1}}) {
    const std::optional<Vec3> a = solo.SamplePosition(point, 0.3f);
    const std::optional<Vec3> b = tiled.SamplePosition(point, 0.3f);
    ASSERT_TRUE(a && b) << point.x << ", " << point.z;
    EXPECT_NEAR(a->y, b->y, 0.15f);
  }
}

TEST(NavMeshBuild, ResultDoesNotDependOnTheThreadCount) {
  const NavGeometry level = testing_support::MakeObstacleField(60.0f, 40, 7);
  const NavMesh serial = BuildOrFail(level, {.tileSize = 32, .buildThreads = 1});
  const NavMesh parallel = BuildOrFail(level, {.tileSize = 32, .buildThreads = 4});
  // Comparing bytes also catches tiles stored in the order in which threads happen to finish.
  // NavMeshKey leaves the thread count out, which holds only while this does.
  EXPECT_EQ(serial.Save(), parallel.Save());
}

TEST(NavMeshBlob, SaveThenLoadGivesTheSameMesh) {
  const NavMesh built = BuildOrFail(SmallLevel(), {.tileSize = 16});
  const std::vector<std::byte> bytes = built.Save();
  engine::NavMeshResult loaded = NavMesh::Load(bytes);
  ASSERT_TRUE(loaded.Ok()) << loaded.status.detail;
  EXPECT_EQ(loaded.value->TileCount(), built.TileCount());
  EXPECT_EQ(loaded.value->PolygonCount(), built.PolygonCount());
  EXPECT_EQ(loaded.value->Save(), bytes);
  for (const Vec3 point : {Vec3{-6, 0, 0}, Vec3{3, 1, 3}, Vec3{8, 2, 0}}) {
    // No tolerance here: a loaded mesh must give exactly the same answers as the one it was saved
    // from.
    EXPECT_EQ(loaded.value->SamplePosition(point, 2.0f), built.SamplePosition(point, 2.0f));
  }
}

TEST(NavMeshBlob, RejectsForeignOrDamagedBytes) {
  const std::vector<std::byte> good = BuildOrFail(SmallLevel(), {.tileSize = 16}).Save();
  // The inner lambda copies the offset, so it stays valid after flip returns. XOR with 0x40 turns
  // over one bit, so the byte is sure to change whatever it held.
  const auto flip = [](size_t offset) { return [offset](std::vector<std::byte>& b) { b[offset] ^= std::byte{0x40}; }; };
  struct Case {
    const char* name;
    std::function<void(std::vector<std::byte>&)> damage;
    NavMeshCode expected;
  };
  // The offsets follow the saved layout: magic at 0, version at 4, tile count in bytes 8 to 11. A
  // change to that layout has to be carried over here. A single changed byte leaves the length
  // right, so Load has to notice it from the contents.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, NavMeshCode::Truncated},
      {"other magic", flip(0), NavMeshCode::BadMagic},
      {"newer version", flip(4), NavMeshCode::BadVersion},
      {"header only", [](auto& b) { b.resize(48); }, NavMeshCode::Truncated},
      {"absurd tile count", [](auto& b) { std::memset(b.data() + 8, 0xff, 4); }, NavMeshCode::Truncated},
      {"cut in half", [](auto& b) { b.resize(b.size() / 2); }, NavMeshCode::Truncated},
      {"one byte changed", flip(good.size() / 2), NavMeshCode::Corrupt},
      {"trailing bytes", [](auto& b) { b.push_back(std::byte{0}); }, NavMeshCode::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one case's damage out of the next.
    std::vector<std::byte> bytes = good;
    c.damage(bytes);
    const engine::NavMeshResult result = NavMesh::Load(bytes);
    EXPECT_EQ(result.status.code, c.expected) << result.status.detail;
    EXPECT_FALSE(result.value.has_value());
  }
}

}  // namespace
