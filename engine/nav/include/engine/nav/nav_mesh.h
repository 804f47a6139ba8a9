#pragma once
// Navigation mesh: the walkable surface of a level's static geometry, cut into square tiles of
// convex polygons, with nearest-point sampling. Built at load from a triangle soup, or loaded
// from bytes baked earlier by Save.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/status.h"

namespace engine {

// Why a build or load failed.
enum class NavMeshCode {
  Ok,
  InvalidGeometry,  // empty soup, index count not a multiple of 3, or an index out of range
  InvalidSettings,  // a size or count out of its range
  NoWalkableArea,   // the geometry has no surface an agent can stand on
  BuildFailed,      // the voxel pipeline failed on a tile (detail names it)
  BadMagic,         // the bytes are not a baked navigation mesh
  BadVersion,       // baked by another version of this format
  Truncated,        // shorter than its own header says
  Corrupt,          // checksum or tile layout does not match
};
const char* ToString(NavMeshCode code);

// How the walkable surface is found; fill with designated initialisers.
struct NavMeshBuildSettings {
  float cellSize = 0.2f;              // [m] horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.1f;            // [m] vertical voxel size; the surface lies up to one above the ground
  float agentRadius = 0.5f;           // [m] walls and ledges are kept this far from the surface edge
  float agentHeight = 2.0f;           // [m] lowest ceiling an agent passes under
  float agentMaxClimb = 0.4f;         // [m] highest step an agent walks up or down
  float agentMaxSlope = 45.0f;        // [deg] steepest walkable ground
  float minRegionSize = 8.0f;         // [cells] side of the smallest island kept
  float mergeRegionSize = 20.0f;      // [cells] regions smaller than this square join a neighbour
  float edgeMaxLength = 12.0f;        // [m] longest polygon edge along a wall
  float edgeMaxError = 1.3f;          // [cells] how far a simplified outline may leave the voxels
  float detailSampleDistance = 6.0f;  // [cells] spacing of height samples; 0 keeps polygon heights
  float detailSampleMaxError = 1.0f;  // [cell heights] how far the detail surface may leave them
  int tileSize = 64;                  // [cells] side of one tile; 0 builds one tile for the level
  int buildThreads = 0;               // tiles built at once; 0 uses every core the process may run on
};

class NavMesh;
// A build or load outcome: the mesh when ok, else a code and a detail for the log.
using NavMeshResult = Result<NavMesh, NavMeshCode>;

class NavMesh {
public:
  // Triangles are index triples into `vertices` [m], wound clockwise seen from the side an agent
  // stands on (the others count as walls and ceilings).
  static NavMeshResult Build(std::span<const Vec3> vertices, std::span<const int> indices,
                             const NavMeshBuildSettings& settings = {});
  // Reads bytes written by Save; rejects foreign, outdated or damaged data with a status.
  static NavMeshResult Load(std::span<const std::byte> bytes);
  // The mesh as bytes for Load: a magic, a format version, a checksum and the tiles.
  std::vector<std::byte> Save() const;

  // Nearest point of the surface within `maxDistance` [m] of `point`, or none.
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;

  int TileCount() const;
  int PolygonCount() const;

  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  ~NavMesh();

private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl;
  friend struct NavMeshAccess;
};

}  // namespace engine
