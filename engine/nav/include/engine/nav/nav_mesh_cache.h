#pragma once
// Built navigation meshes kept in a folder between runs: a level's mesh takes a tenth of a second
// or more to build on one core, and reading it back a millisecond. A mesh is filed under a hash
// of everything its build reads (the geometry and the settings), so a changed level or setting
// builds afresh; a file that does not load (damaged, another format version) is built over.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/nav/nav_mesh.h"

namespace engine {

// The hash a mesh is filed under: of the vertices, the indices and every setting but the
// number of build threads (which never changes the mesh).
std::uint64_t NavMeshKey(std::span<const Vec3> vertices, std::span<const int> indices,
                         const NavMeshBuildSettings& settings);

// The mesh filed in `directory` under `key`, read only: none when there is no file or it does
// not load (a damaged or outdated file also gets a warning).
std::optional<NavMesh> LoadFiledNavMesh(const std::filesystem::path& directory, std::uint64_t key);

// NavMesh::Build through the folder `directory`: the filed mesh when there is a good one, else
// a build, filed for the next run (a folder that cannot be written to only costs the saving,
// with a warning).
NavMeshResult BuildOrLoadNavMesh(const std::filesystem::path& directory, std::span<const Vec3> vertices,
                                 std::span<const int> indices, const NavMeshBuildSettings& settings);

}  // namespace engine
