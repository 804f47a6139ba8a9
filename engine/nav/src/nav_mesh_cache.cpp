/*
 * Keeps built navigation meshes on disk, each under a name made from a hash of the geometry and
 * settings that produced it. Changed input gives another key and so another file name; old files
 * are neither updated nor deleted here. BuildOrLoadNavMesh computes the key, tries the filed mesh
 * and builds only on a miss, while LoadFiledNavMesh can be used alone when nothing should be
 * built.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// FNV-1a over raw bytes.
class Hash {
public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ULL;
  }
  template <class T>
  void Add(const T& field) {
    Add(&field, sizeof field);
  }
  std::uint64_t value = 14695981039346656037ULL;
};

std::filesystem::path FileFor(const std::filesystem::path& directory, std::uint64_t key) {
  char name[32];
  // The name needs 8 + 16 + 5 = 29 characters and a terminator, 30 in all, which fits the 32 of
  // the buffer. Zero padding keeps the length the same for small keys.
  std::snprintf(name, sizeof name, "navmesh-%016llx.knav", static_cast<unsigned long long>(key));
  return directory / name;
}

std::optional<std::vector<std::byte>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// Written beside and renamed into place, so a run stopped half way never leaves half a mesh.
bool WriteFile(const std::filesystem::path& file, const std::vector<std::byte>& bytes) {
  std::error_code error;
  // A failure here is not reported on its own: if the directory is missing, opening the partial
  // file below fails.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    // The inner block closes the stream before the rename, since some platforms refuse to rename
    // an open file.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::filesystem::rename(partial, file, error);
  return !error;
}

}  // namespace

std::uint64_t NavMeshKey(std::span<const Vec3> vertices, std::span<const int> indices,
                         const NavMeshBuildSettings& settings) {
  Hash hash;
  const std::uint64_t vertexCount = vertices.size(), indexCount = indices.size();
  // Each count goes in before its array, so bytes cannot pass from the end of one array to the
  // start of the next and give the same input to the hash.
  hash.Add(vertexCount);
  hash.Add(vertices.data(), vertices.size_bytes());
  hash.Add(indexCount);
  hash.Add(indices.data(), indices.size_bytes());
  // The order of these fields is part of the key. A setting that affects the build but is left out
  // would let a mesh built with its old value be loaded.
  for (float field :
       {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight, settings.agentMaxClimb,
        settings.agentMaxSlope, settings.minRegionSize, settings.mergeRegionSize, settings.edgeMaxLength,
        settings.edgeMaxError, settings.detailSampleDistance, settings.detailSampleMaxError}) {
    hash.Add(field);
  }
  hash.Add(settings.tileSize);
  return hash.value;
}

std::optional<NavMesh> LoadFiledNavMesh(const std::filesystem::path& directory, std::uint64_t key) {
  const std::filesystem::path file = FileFor(directory, key);
  std::optional<std::vector<std::byte>> bytes = ReadFile(file);
  if (!bytes) return std::nullopt;
  // A missing file is an ordinary miss and stays silent above; only one that was read but rejected
  // is logged.
  NavMeshResult loaded = NavMesh::Load(*bytes);
  if (loaded.Ok()) return std::move(loaded.value);
  Log::Warning("navigation mesh cache: " + file.string() + " does not load (" + ToString(loaded.status.code) + ": " +
               loaded.status.detail + "); building it again");
  return std::nullopt;
}

NavMeshResult BuildOrLoadNavMesh(const std::filesystem::path& directory, std::span<const Vec3> vertices,
                                 std::span<const int> indices, const NavMeshBuildSettings& settings) {
  const std::uint64_t key = NavMeshKey(vertices, indices, settings);
  if (std::optional<NavMesh> filed = LoadFiledNavMesh(directory, key)) return {{NavMeshCode::Ok, {}}, std::move(filed)};
  NavMeshResult built = NavMesh::Build(vertices, indices, settings);
  // Only successful builds are filed, so a failing one is tried again on each call. A failed write
  // costs just the warning: the caller still gets the mesh.
  if (built.Ok() && !WriteFile(FileFor(directory, key), built.value->Save())) {
    Log::Warning("navigation mesh cache: cannot write " + FileFor(directory, key).string() +
                 "; the mesh is built again next time");
  }
  return built;
}

}  // namespace engine
