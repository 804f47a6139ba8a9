#pragma once
// Private to the navigation module: the Detour objects behind NavMesh, shared by the mesh, the
// agents and the benchmark's hand-written baseline.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <optional>

#include "engine/base/math.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Detour reads Vec3 as three packed floats");

struct DetourFree {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

// Every polygon carries this flag; the default query filter walks on all of them.
inline constexpr unsigned short kWalkablePolyFlag = 1;

struct NavMesh::Impl {
  DetourPtr<dtNavMesh> mesh;
  DetourPtr<dtNavMeshQuery> query;  // serves SamplePosition only; agents have their own
  dtQueryFilter filter;
};

// The way into a NavMesh's Detour mesh for the rest of this module.
struct NavMeshAccess {
  static const dtNavMesh& Detour(const NavMesh& mesh) { return *mesh.impl->mesh; }
  // Wraps a mesh whose tiles are all added, with a query of its own for sampling.
  static NavMesh Wrap(DetourPtr<dtNavMesh> mesh);
};

inline const float* Floats(const Vec3& v) { return &v.x; }
inline float* Floats(Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

// A point on the surface and the polygon under it.
struct NavPoint {
  dtPolyRef polygon = 0;
  Vec3 position{};
};

// The surface point nearest to `point` within `maxDistance` [m] (straight-line), or none.
std::optional<NavPoint> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 point,
                                    float maxDistance);

}  // namespace engine
