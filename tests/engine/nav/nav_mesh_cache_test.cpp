// Navigation meshes kept in a folder: filed on the first build, read back (not rebuilt) for the
// same geometry and settings, built over when the file is damaged, and still built when the
// folder cannot be written; read alone (a bake), a folder is never written.
#include "engine/nav/nav_mesh_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/nav_geometry.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::BuildOrLoadNavMesh;
using engine::LogLevel;
using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshKey;
using testing_support::NavGeometry;

// A flat square reaching size metres from the origin each way, so Floor(5) is 10 m on a side.
NavGeometry Floor(float size) {
  NavGeometry level;
  level.AddFloor(-size, -size, size, size);
  return level;
}

// directory_iterator promises no order and throws when the folder does not exist, so the tests
// index the result only where a single file is expected.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// The empty braces pass the default settings, so the mesh is filed under the key that NavMeshKey
// gives for the same level with {}.
NavMesh BuildOrLoad(const std::filesystem::path& folder, const NavGeometry& level) {
  engine::NavMeshResult result = BuildOrLoadNavMesh(folder, level.vertices, level.indices, {});
  EXPECT_TRUE(result.Ok()) << result.status.detail;
  return std::move(*result.value);
}

TEST(NavMeshCacheTest, TheFirstBuildIsFiledAndTheNextRunReadsTheFile) {
  const engine::TempDir data;
  const NavGeometry level = Floor(5);
  const NavMesh first = BuildOrLoad(data / "navmesh", level);
  const std::vector<std::filesystem::path> files = Files(data / "navmesh");
  ASSERT_EQ(files.size(), 1u);
  // Equal bytes alone do not prove that the file was read, since a rebuild of the same level would
  // match too; the swap below settles that.
  EXPECT_EQ(BuildOrLoad(data / "navmesh", level).Save(), first.Save());

  // The file is what is read: one holding another mesh answers for this geometry.
  const NavGeometry other = Floor(20);
  const std::vector<std::byte> otherBytes = NavMesh::Build(other.vertices, other.indices).value->Save();
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the next call reads the file.
  std::ofstream(files[0], std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(otherBytes.data()), static_cast<std::streamsize>(otherBytes.size()));
  // A rebuild would return the 10 m floor, so the 40 m floor's bytes can only have come from the
  // file.
  EXPECT_EQ(BuildOrLoad(data / "navmesh", level).Save(), otherBytes);
}

TEST(NavMeshCacheTest, ADamagedFileIsBuiltOverWithAWarning) {
  const engine::TempDir data;
  const NavGeometry level = Floor(5);
  const std::vector<std::byte> built = BuildOrLoad(data.Path(), level).Save();
  const std::filesystem::path file = Files(data.Path()).at(0);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "KNAV, but not a mesh";
  engine::LogCapture log;
  EXPECT_EQ(BuildOrLoad(data.Path(), level).Save(), built);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + " does not load"));
  // Without this the warning from the call above would be counted against the third call, which
  // has to load the rewritten file in silence.
  log.Clear();
  EXPECT_EQ(BuildOrLoad(data.Path(), level).Save(), built);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the file was written again";
}

TEST(NavMeshCacheTest, ReadingAFiledMeshFindsItUnderItsKeyAndNeverWrites) {
  const engine::TempDir data;
  const NavGeometry level = Floor(5);
  const std::uint64_t key = NavMeshKey(level.vertices, level.indices, {});
  EXPECT_FALSE(engine::LoadFiledNavMesh(data.Path(), key).has_value());
  EXPECT_TRUE(Files(data.Path()).empty());

  const std::vector<std::byte> built = BuildOrLoad(data.Path(), level).Save();
  const std::optional<NavMesh> filed = engine::LoadFiledNavMesh(data.Path(), key);
  ASSERT_TRUE(filed.has_value());
  EXPECT_EQ(filed->Save(), built);
  EXPECT_FALSE(engine::LoadFiledNavMesh(data.Path(), key + 1).has_value()) << "another geometry's key";

  // A damaged file gives none, with a warning, and stays as it is.
  const std::filesystem::path file = Files(data.Path()).at(0);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "KNAV, but not a mesh";
  engine::LogCapture log;
  EXPECT_FALSE(engine::LoadFiledNavMesh(data.Path(), key).has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + " does not load"));
  // The stream writes the 20 characters without a terminating zero and string_view counts none
  // either, so the sizes agree as long as no mesh has replaced the text.
  EXPECT_EQ(std::filesystem::file_size(file), std::string_view("KNAV, but not a mesh").size());
}

TEST(NavMeshCacheTest, AFolderThatCannotBeMadeOnlyCostsTheSaving) {
  const engine::TempDir data;
  // A plain file that already holds the name keeps the folder from being made, whatever rights the
  // test runs with.
  std::ofstream(data / "navmesh") << "a file where the folder would be";
  engine::LogCapture log;
  const NavGeometry level = Floor(5);
  const engine::NavMeshResult result = BuildOrLoadNavMesh(data / "navmesh", level.vertices, level.indices, {});
  ASSERT_TRUE(result.Ok());
  EXPECT_GT(result.value->PolygonCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot write"));
}

TEST(NavMeshCacheTest, TheKeyFollowsTheGeometryAndEverySettingButTheThreads) {
  const NavGeometry level = Floor(5);
  const std::uint64_t base = NavMeshKey(level.vertices, level.indices, {});
  // The thread count stays out of the key because it does not change the mesh, so runs with
  // different counts share one file.
  EXPECT_EQ(NavMeshKey(level.vertices, level.indices, {.buildThreads = 3}), base);
  const NavGeometry moved = Floor(5.5f);
  EXPECT_NE(NavMeshKey(moved.vertices, moved.indices, {}), base);
  std::vector<int> turned = level.indices;
  // Swapping two corners of the first triangle reverses its winding while the vertices stay as
  // they are, so the key has to depend on index order.
  std::swap(turned[1], turned[2]);
  EXPECT_NE(NavMeshKey(level.vertices, turned, {}), base);
  // Each entry sets one field. A value equal to that field's default would give the base key and
  // fail, so a changed default may need another value here.
  for (const NavMeshBuildSettings& changed :
       {NavMeshBuildSettings{.cellSize = 0.25f}, NavMeshBuildSettings{.cellHeight = 0.2f},
        NavMeshBuildSettings{.agentRadius = 0.4f}, NavMeshBuildSettings{.agentHeight = 1.8f},
        NavMeshBuildSettings{.agentMaxClimb = 0.3f}, NavMeshBuildSettings{.agentMaxSlope = 40.0f},
        NavMeshBuildSettings{.minRegionSize = 4.0f}, NavMeshBuildSettings{.mergeRegionSize = 10.0f},
        NavMeshBuildSettings{.edgeMaxLength = 8.0f}, NavMeshBuildSettings{.edgeMaxError = 1.0f},
        NavMeshBuildSettings{.detailSampleDistance = 3.0f}, NavMeshBuildSettings{.detailSampleMaxError = 2.0f},
        NavMeshBuildSettings{.tileSize = 32}}) {
    EXPECT_NE(NavMeshKey(level.vertices, level.indices, changed), base);
  }
}

}  // namespace
