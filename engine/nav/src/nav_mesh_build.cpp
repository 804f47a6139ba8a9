// NavMesh::Build: the Recast voxel pipeline run tile by tile (in parallel), then the tiles joined
// into one Detour mesh in grid order so the result does not depend on the thread count.
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "nav_detour.h"

namespace engine {
namespace {

// Detour's 32-bit polygon references keep at least 10 bits for the salt.
constexpr int kMaxReferenceBits = 22;
// Vertices of one tile are indexed by unsigned short.
constexpr int kMaxTileVertices = 0xffff;

// Turns a free function into a deleter type. It carries no state, and the templated call lets the
// same struct serve Recast's typed functions as well as `dtFree`, which takes a `void*`.
template <auto FreeFn>
struct RecastFree {
  template <class T>
  void operator()(T* object) const {
    FreeFn(object);
  }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcFreePolyMeshDetail>>;
using TileBytesPtr = std::unique_ptr<unsigned char, RecastFree<dtFree>>;

// Keeps Recast's error lines for the build result; one per worker thread, since the engine log
// belongs to the main thread.
class RecastErrors final : public rcContext {
public:
  // Switches off Recast's timers only; log messages still arrive.
  RecastErrors() { enableTimer(false); }
  std::string text;

protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!text.empty()) text += "; ";
    text.append(message, static_cast<size_t>(length));
  }
};

// The level's geometry and the grid of tiles laid over it.
struct Level {
  // Borrowed from the caller's spans, as are the triangles, so both must outlive the workers.
  const float* vertices = nullptr;
  int vertexCount = 0;
  const int* triangles = nullptr;               // 3 indices each
  std::vector<unsigned char> areas;             // per triangle: RC_WALKABLE_AREA or RC_NULL_AREA
  std::vector<std::vector<int>> tileTriangles;  // per tile: triangle numbers overlapping it
  float boundsMin[3]{};
  float boundsMax[3]{};
  int tileCells = 0;  // tile side [cells]
  int tilesX = 0;
  int tilesZ = 0;
  rcConfig config{};  // shared by every tile; bounds set per tile

  // The triangle list of the tile in column `x`, row `z`.
  std::vector<int>& TileTriangles(int x, int z) {
    // Row by row: with 4 columns, column 1 of row 2 is entry 2 * 4 + 1 = 9. `BuildTiles` undoes
    // the same numbering, so both must change together.
    return tileTriangles[static_cast<size_t>(z) * static_cast<size_t>(tilesX) + static_cast<size_t>(x)];
  }
  // The cast only reuses the index formula; the list goes back out as const.
  const std::vector<int>& TileTriangles(int x, int z) const { return const_cast<Level*>(this)->TileTriangles(x, z); }
};

// Has three outcomes: `error` set means the build failed, `bytes` set means a finished tile, and
// neither means a tile without walkable ground, which is no failure.
struct TileResult {
  TileBytesPtr bytes;
  int size = 0;
  int polygons = 0;
  std::string error;
};

// Returns an empty string when the settings are usable. The comparisons are negated so that NaN,
// which fails every comparison, is refused too.
std::string ValidateSettings(const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cellSize and cellHeight must be above 0";
  if (!(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
    return "agentHeight must be above 0, agentRadius and agentMaxClimb at least 0";
  }
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agentMaxSlope must be in [0, 90)";
  if (!(s.minRegionSize >= 0.0f) || !(s.mergeRegionSize >= 0.0f) || !(s.edgeMaxLength >= 0.0f) ||
      !(s.edgeMaxError >= 0.0f) || !(s.detailSampleDistance >= 0.0f) || !(s.detailSampleMaxError >= 0.0f)) {
    return "region sizes, edge limits and detail sampling must be at least 0";
  }
  // 0 asks for a single tile over the whole level; 1 to 7 are refused.
  if (s.tileSize < 0 || (s.tileSize > 0 && s.tileSize < 8)) return "tileSize must be 0 or at least 8 cells";
  if (s.buildThreads < 0) return "buildThreads must be at least 0";
  return {};
}

// Must pass before `MakeLevel`, which takes `vertices[0]` and follows the indices without checks
// of its own. Vertices that no triangle uses are allowed.
std::string ValidateGeometry(std::span<const Vec3> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return "no triangles";
  if (indices.size() % 3 != 0) return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
      return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
             std::to_string(vertices.size()) + " vertices";
    }
  }
  return {};
}

rcConfig MakeConfig(const NavMeshBuildSettings& s, int tileCells) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Metres become cells, rounded against the agent: height and radius up, climb down. With cells
  // of 0.25, a height of 1.8 gives 7.2 and so 8 cells, a climb of 0.4 gives 1.6 and so 1, and a
  // radius of 0.6 gives 2.4 and so 3.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // A length shorter than one cell truncates to 0, which Recast takes as no limit on edge length.
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  c.maxSimplificationError = s.edgeMaxError;
  // The setting is the side of a square and Recast wants its area: 8 becomes 64 cells.
  c.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  c.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = tileCells;
  // Voxels beyond the tile edge, so erosion and regions see the neighbours' walls.
  c.borderSize = c.walkableRadius + 3;
  // The border lies on both sides: a tile of 64 cells with a radius of 3 has a border of 6 and a
  // grid 76 cells wide.
  c.width = tileCells + 2 * c.borderSize;
  c.height = tileCells + 2 * c.borderSize;
  // The setting counts cells, so 6 at a cell size of 0.25 samples every 1.5 units. Below 0.9 the
  // distance becomes 0, which turns the extra height samples off.
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  c.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  return c;
}

// Lays the tile grid over the geometry and sorts every triangle into the tiles its footprint
// (widened by the tile border) touches.
Level MakeLevel(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshBuildSettings& s) {
  Level level;
  level.vertices = Floats(vertices[0]);
  level.vertexCount = static_cast<int>(vertices.size());
  level.triangles = indices.data();
  const int triangleCount = static_cast<int>(indices.size() / 3);
  // Starts as not walkable, because the marking below writes only the triangles that are flat
  // enough and leaves the others alone.
  level.areas.assign(static_cast<size_t>(triangleCount), RC_NULL_AREA);
  RecastErrors context;
  rcMarkWalkableTriangles(&context, s.agentMaxSlope, level.vertices, level.vertexCount, level.triangles, triangleCount,
                          level.areas.data());

  // Covers all vertices, including those that no triangle uses, so a stray one enlarges the grid.
  rcCalcBounds(level.vertices, level.vertexCount, level.boundsMin, level.boundsMax);
  int cellsX = 0;
  int cellsZ = 0;
  rcCalcGridSize(level.boundsMin, level.boundsMax, s.cellSize, &cellsX, &cellsZ);
  level.tileCells = s.tileSize > 0 ? s.tileSize : std::max(cellsX, cellsZ);
  // Division rounded up: 130 cells in tiles of 64 give (130 + 63) / 64 = 3. The lower limit of 1
  // keeps a row or column for a level with no extent along that axis.
  level.tilesX = std::max(1, (cellsX + level.tileCells - 1) / level.tileCells);
  level.tilesZ = std::max(1, (cellsZ + level.tileCells - 1) / level.tileCells);
  level.config = MakeConfig(s, level.tileCells);

  const float tileWidth = static_cast<float>(level.tileCells) * s.cellSize;
  const float border = static_cast<float>(level.config.borderSize) * s.cellSize;
  level.tileTriangles.resize(static_cast<size_t>(level.tilesX) * static_cast<size_t>(level.tilesZ));
  // Clamped because the border pushes triangles at the level's rim outside the grid, and a vertex
  // on the far edge lands one tile too far.
  const auto tileOf = [&](float coordinate, float origin, int tiles) {
    return std::clamp(static_cast<int>(std::floor((coordinate - origin) / tileWidth)), 0, tiles - 1);
  };
  for (int t = 0; t < triangleCount; ++t) {
    const Vec3& a = vertices[static_cast<size_t>(indices[3 * t])];
    const Vec3& b = vertices[static_cast<size_t>(indices[3 * t + 1])];
    const Vec3& c = vertices[static_cast<size_t>(indices[3 * t + 2])];
    // With tiles 16 wide and a border of 1.5, a triangle from x = 17 to 20 lies wholly in tile 1,
    // but 15.5 / 16 rounds down to 0, so tile 0 lists it as well and sees it in its border.
    const int x0 = tileOf(std::min({a.x, b.x, c.x}) - border, level.boundsMin[0], level.tilesX);
    const int x1 = tileOf(std::max({a.x, b.x, c.x}) + border, level.boundsMin[0], level.tilesX);
    const int z0 = tileOf(std::min({a.z, b.z, c.z}) - border, level.boundsMin[2], level.tilesZ);
    const int z1 = tileOf(std::max({a.z, b.z, c.z}) + border, level.boundsMin[2], level.tilesZ);
    // Goes by the bounding rectangle, so a long diagonal triangle is also listed in tiles it does
    // not cross. Triangles are added in ascending order, which keeps each list the same from run
    // to run.
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) level.TileTriangles(x, z).push_back(t);
    }
  }
  return level;
}

// One tile through the voxel pipeline; an empty result for a tile without walkable ground.
TileResult BuildTile(const Level& level, int tileX, int tileZ) {
  // Runs on several threads at once: the level is only read, and the context, buffers and result
  // are local, so no lock is needed.
  TileResult result;
  const std::vector<int>& tileTriangles = level.TileTriangles(tileX, tileZ);
  if (tileTriangles.empty()) return result;

  RecastErrors context;
  // A copy, since the bounds set below belong to this tile alone.
  rcConfig config = level.config;
  const float tileWidth = static_cast<float>(level.tileCells) * config.cs;
  const float border = static_cast<float>(config.borderSize) * config.cs;
  // Tile 1 of width 16 with a border of 1.5 spans 14.5 to 33.5 from the origin. That is 19 units,
  // or 76 cells of 0.25, matching `config.width`; the two must agree.
  config.bmin[0] = level.boundsMin[0] + static_cast<float>(tileX) * tileWidth - border;
  config.bmin[1] = level.boundsMin[1];
  config.bmin[2] = level.boundsMin[2] + static_cast<float>(tileZ) * tileWidth - border;
  config.bmax[0] = level.boundsMin[0] + static_cast<float>(tileX + 1) * tileWidth + border;
  config.bmax[1] = level.boundsMax[1];
  config.bmax[2] = level.boundsMin[2] + static_cast<float>(tileZ + 1) * tileWidth + border;

  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  triangles.reserve(tileTriangles.size() * 3);
  areas.reserve(tileTriangles.size());
  for (int t : tileTriangles) {
    // Only the indices are gathered per tile. They still point into the level's full vertex array,
    // and `areas` must stay in step with them, one entry per triangle.
    triangles.insert(triangles.end(), level.triangles + 3 * t, level.triangles + 3 * t + 3);
    areas.push_back(level.areas[static_cast<size_t>(t)]);
  }

  // Moves the result out, since its tile pointer cannot be copied. The local result is spent
  // afterwards, so each use has to return at once.
  const auto fail = [&](const char* stage) {
    result.error = "tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) + "): " + stage;
    if (!context.text.empty()) result.error += ": " + context.text;
    return std::move(result);
  };

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch)) {
    return fail("heightfield");
  }
  if (!rcRasterizeTriangles(&context, level.vertices, level.vertexCount, triangles.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, config.walkableClimb)) {
    return fail("rasterising");
  }
  // The order matters: the first filter makes low obstacles walkable, and the two after it can
  // then take away spans at ledges or under low ceilings, including those just added.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  CompactPtr compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
    return fail("compact heightfield");
  }
  // The compact form holds what the later stages need, so the voxels are freed early; with many
  // workers this lowers the peak memory.
  solid.reset();
  // Pulls the walkable area back from walls by the agent's radius, so that paths can treat the
  // agent as a point. It must come before the regions, which are cut from what remains.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return fail("erosion");
  // The region step reads these distances and cannot run without them.
  if (!rcBuildDistanceField(&context, *compact)) return fail("distance field");
  if (!rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea)) {
    return fail("regions");
  }

  ContoursPtr contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    return fail("contours");
  }
  // No contours means no ground here; the result goes back empty and without an error.
  if (contours->nconts == 0) return result;

  PolyMeshPtr polygons(rcAllocPolyMesh());
  if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) return fail("polygons");
  if (polygons->npolys == 0) return result;
  // Stopping here gives a message that names the remedy.
  if (polygons->nverts >= kMaxTileVertices) return fail("too many vertices; use a smaller tileSize");
  DetailPtr detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    return fail("detail mesh");
  }
  // Without this flag the query filter would reject the polygons and the finished tile could not
  // be searched.
  for (int i = 0; i < polygons->npolys; ++i) polygons->flags[i] = kWalkablePolyFlag;

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.tileX = tileX;
  // Detour names the second grid axis y; here it is the level's z row.
  params.tileY = tileZ;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, so tile 1 from the example above is 16
  // to 32 and meets its neighbours edge to edge. The widened `config` bounds would make tiles
  // overlap.
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  // Converted back from whole cells, so the tile records what was really built: a height of 1.8 in
  // cells of 0.25 is stored as 2.0.
  params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
  params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
  params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
  params.cs = config.cs;
  params.ch = config.ch;
  // Lets box queries, such as the one in `FindNearest`, skip most polygons of a tile.
  params.buildBvTree = true;

  unsigned char* bytes = nullptr;
  if (!dtCreateNavMeshData(&params, &bytes, &result.size)) return fail("tile data");
  // Detour allocated the bytes, so this pointer frees them with `dtFree`.
  result.bytes.reset(bytes);
  result.polygons = polygons->npolys;
  return result;
}

// The cores this process may run on: a run pinned to one core (taskset, a container's CPU limit)
// gains nothing from more threads and loses their start and the switching between them.
int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  // Reached when the affinity call fails, for instance on a machine with more cores than the set
  // can hold. The standard call may answer 0, hence the lower limit.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Workers draw tile numbers from a shared counter, so a slow tile does not hold up the others.
// Each number is handed out once and each tile has its own slot in a vector that is not resized,
// so writing results needs no lock.
std::vector<TileResult> BuildTiles(const Level& level, int threads) {
  const int tileCount = level.tilesX * level.tilesZ;
  std::vector<TileResult> tiles(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next++; i < tileCount; i = next++) {
      tiles[static_cast<size_t>(i)] = BuildTile(level, i % level.tilesX, i / level.tilesX);
    }
  };
  // Only 0 arrives here from `Build`, as negative values were refused with the settings.
  if (threads <= 0) threads = UsableCores();
  threads = std::min(threads, tileCount);
  std::vector<std::jthread> workers;
  // Starts at 1 because the calling thread works too: 4 threads mean three started here and the
  // call below.
  for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  workers.clear();  // joins: every tile is written before the results leave
  return tiles;
}

// Bits needed to number `count` items: 1 needs 0, 5 needs 3, 1024 needs 10. Raising the count to
// at least 1 avoids the logarithm of 0.
int ReferenceBits(int count) { return static_cast<int>(std::ceil(std::log2(std::max(count, 1)))); }

}  // namespace

// Validates, bins the triangles, builds the tiles in parallel and joins them on the calling
// thread. Each failure returns a code with a detail text and no mesh.
NavMeshResult NavMesh::Build(std::span<const Vec3> vertices, std::span<const int> indices,
                             const NavMeshBuildSettings& settings) {
  if (std::string fault = ValidateSettings(settings); !fault.empty()) {
    return {{NavMeshCode::InvalidSettings, std::move(fault)}, std::nullopt};
  }
  if (std::string fault = ValidateGeometry(vertices, indices); !fault.empty()) {
    return {{NavMeshCode::InvalidGeometry, std::move(fault)}, std::nullopt};
  }

  const Level level = MakeLevel(vertices, indices, settings);
  // Recast stores span heights in 13 bits, so a level may be at most 8191 steps of `cellHeight`
  // tall, about 2047 units at 0.25. Checked before any tile is built.
  if ((level.boundsMax[1] - level.boundsMin[1]) / settings.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    return {
        {NavMeshCode::InvalidSettings, "the level is too tall for cellHeight " + std::to_string(settings.cellHeight)},
        std::nullopt};
  }
  std::vector<TileResult> tiles = BuildTiles(level, settings.buildThreads);

  int maxPolygons = 0;
  // Errors are read in grid order, so the lowest-numbered failing tile is reported, whichever
  // thread failed first.
  for (const TileResult& tile : tiles) {
    if (!tile.error.empty()) return {{NavMeshCode::BuildFailed, tile.error}, std::nullopt};
    maxPolygons = std::max(maxPolygons, tile.polygons);
  }
  if (maxPolygons == 0) return {{NavMeshCode::NoWalkableArea, "no surface an agent can stand on"}, std::nullopt};

  const int tileCount = level.tilesX * level.tilesZ;
  // Tile and polygon numbers share one reference: 1000 tiles need 10 bits and 4000 polygons 12,
  // which just fits in 22, while 5000 polygons need 13 and are refused. Larger tiles save tile
  // bits but may cost polygon bits.
  if (ReferenceBits(tileCount) + ReferenceBits(maxPolygons) > kMaxReferenceBits) {
    return {{NavMeshCode::BuildFailed, std::to_string(tileCount) + " tiles of up to " + std::to_string(maxPolygons) +
                                           " polygons overflow the polygon references; change tileSize"},
            std::nullopt};
  }
  dtNavMeshParams params{};
  // Must be the origin and tile width that `BuildTile` used, or positions would be looked up in
  // the wrong tile.
  rcVcopy(params.orig, level.boundsMin);
  params.tileWidth = static_cast<float>(level.tileCells) * settings.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = tileCount;
  // The limit is per tile, so the fullest tile sets it.
  params.maxPolys = maxPolygons;
  DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    return {{NavMeshCode::BuildFailed, "navigation mesh init"}, std::nullopt};
  }
  for (TileResult& tile : tiles) {
    // A tile without ground leaves its grid slot unused.
    if (!tile.bytes) continue;
    // Ownership passes only on success. After a refusal `tile.bytes` still owns the data and frees
    // it on return, so the release has to stay below this check.
    if (dtStatusFailed(mesh->addTile(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      return {{NavMeshCode::BuildFailed, "adding a tile"}, std::nullopt};
    }
    static_cast<void>(tile.bytes.release());  // owned by the mesh now
  }
  return {{NavMeshCode::Ok, {}}, NavMeshAccess::Wrap(std::move(mesh))};
}

}  // namespace engine
