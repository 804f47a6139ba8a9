/*
 * Finds the surface point nearest to a given one and counts the tiles and polygons of a navigation
 * mesh. A sample runs Detour's box query around the point; a collector keeps the closest polygon
 * over the batches, and the box result is then cut down to a sphere. `Wrap` pairs a finished
 * Detour mesh with the query that serves those samples.
 */
#include "engine/nav/nav_mesh.h"

#include <limits>

#include "nav_detour.h"

namespace engine {
namespace {

// Sampling walks no graph; Detour still wants a node pool.
constexpr int kSampleQueryNodes = 32;

// Keeps the polygon whose closest point is nearest to the centre of a box query.
class NearestPolygon final : public dtPolyQuery {
public:
  NearestPolygon(const dtNavMeshQuery& sourceQuery, Vec3 target) : query(sourceQuery), center(target) {}

  // Detour may hand over the polygons of one query in several calls, so the best match lives in
  // members and carries over between them. On equal distances the earlier polygon stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      Vec3 closest;
      if (dtStatusFailed(query.closestPointOnPoly(refs[i], Floats(center), Floats(closest), nullptr))) continue;
      const Vec3 offset = closest - center;
      const float distance2 = glm::dot(offset, offset);
      if (distance2 < bestDistance2) {
        bestDistance2 = distance2;
        best = {refs[i], closest};
      }
    }
  }

  const dtNavMeshQuery& query;
  Vec3 center;
  NavPoint best;
  float bestDistance2 = std::numeric_limits<float>::infinity();
};

}  // namespace

const char* ToString(NavMeshCode code) {
  switch (code) {
    case NavMeshCode::Ok: return "ok";
    case NavMeshCode::InvalidGeometry: return "invalid geometry";
    case NavMeshCode::InvalidSettings: return "invalid settings";
    case NavMeshCode::NoWalkableArea: return "no walkable area";
    case NavMeshCode::BuildFailed: return "build failed";
    case NavMeshCode::BadMagic: return "not a navigation mesh";
    case NavMeshCode::BadVersion: return "unsupported version";
    case NavMeshCode::Truncated: return "truncated";
    case NavMeshCode::Corrupt: return "corrupt";
  }
  return "unknown";
}

std::optional<NavPoint> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 point,
                                    float maxDistance) {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  NearestPolygon nearest(query, point);
  const Vec3 halfExtents(maxDistance);
  query.queryPolygons(Floats(point), Floats(halfExtents), &filter, &nearest);
  // The box reaches past the sphere at its corners: with `maxDistance` 2, an offset of (2, 0, 2)
  // lies inside the box, but its squared length 8 exceeds 4. If no polygon was found, the distance
  // is still infinity and a finite limit refuses it here.
  if (nearest.bestDistance2 > maxDistance * maxDistance) return std::nullopt;
  return nearest.best;
}

NavMesh NavMeshAccess::Wrap(DetourPtr<dtNavMesh> mesh) {
  auto impl = std::make_unique<NavMesh::Impl>();
  impl->query.reset(dtAllocNavMeshQuery());
  // The query keeps this raw pointer. Moving the owning pointer on the next line leaves the mesh
  // at the same address, so it stays valid.
  impl->query->init(mesh.get(), kSampleQueryNodes);
  impl->mesh = std::move(mesh);
  return NavMesh(std::move(impl));
}

NavMesh::NavMesh(std::unique_ptr<Impl> source) : impl(std::move(source)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
  const std::optional<NavPoint> nearest = FindNearest(*impl->query, impl->filter, point, maxDistance);
  if (!nearest) return std::nullopt;
  return nearest->position;
}

int NavMesh::TileCount() const {
  const dtNavMesh& mesh = *impl->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    // A slot that holds no tile has a null header.
    if (mesh.getTile(i)->header != nullptr) ++count;
  }
  return count;
}

int NavMesh::PolygonCount() const {
  const dtNavMesh& mesh = *impl->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    if (const dtMeshHeader* header = mesh.getTile(i)->header) count += header->polyCount;
  }
  return count;
}

}  // namespace engine
