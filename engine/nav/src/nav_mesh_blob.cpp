// Baked navigation meshes: a header (magic, version, mesh grid, checksum of the rest), then each
// tile as a 32-bit size and Detour's own tile bytes. Native byte order; Detour's tile magic
// rejects data from a machine of the other order.
#include <recastnavigation/DetourAlloc.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/nav/nav_mesh.h"
#include "nav_detour.h"

namespace engine {
namespace {

// The shift binds tighter than `|`, so 'K' is the lowest byte and the value is 0x56414E4B. A
// machine of the other byte order would read 0x4B4E4156, and `Load` would answer `BadMagic`.
constexpr uint32_t kBlobMagic = 'K' | 'N' << 8 | 'A' << 16 | 'V' << 24;  // "KNAV" in the file
constexpr uint32_t kBlobVersion = 1;

// Copied to and from the file as raw memory, so field order and sizes are the format. The fields
// before the checksum take 40 bytes, a multiple of 8, which leaves no padding in front of it.
struct BlobHeader {
  uint32_t magic;
  uint32_t version;
  uint32_t tileCount;
  float origin[3];
  float tileWidth;
  float tileHeight;
  int32_t maxTiles;
  int32_t maxPolygons;
  uint64_t checksum;  // of every byte after the header
};
static_assert(sizeof(BlobHeader) == 48, "the header layout is part of the format");

// FNV-1a over 8-byte words, then the tail bytes: fast enough to check megabytes at load.
uint64_t Checksum(std::span<const std::byte> bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  size_t i = 0;
  // With 20 bytes this loop takes two words and leaves 4 bytes to the loop below. The result
  // differs from a byte-wise FNV-1a, so changing the step would invalidate saved files.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    // Copied out because the bytes need not be aligned for a 64-bit read.
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * kPrime;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<uint64_t>(bytes[i])) * kPrime;
  return hash;
}

// The size Detour lays a tile out in from its header's counts; addTile trusts it blindly.
int64_t TileLayoutSize(const dtMeshHeader& h) {
  // A negative count would lower the sum and could cancel out another count that is too large.
  if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
    return -1;
  }
  // Rounds each array up to 4 bytes, as Detour does: 7 bytes become (7 + 3) & ~3 = 8. The product
  // is taken in 64 bits, so a huge count cannot wrap around to a plausible size.
  const auto block = [](int64_t itemSize, int count) { return (itemSize * count + 3) & ~int64_t{3}; };
  return block(sizeof(dtMeshHeader), 1) + block(3 * sizeof(float), h.vertCount) + block(sizeof(dtPoly), h.polyCount) +
         block(sizeof(dtLink), h.maxLinkCount) + block(sizeof(dtPolyDetail), h.detailMeshCount) +
         block(3 * sizeof(float), h.detailVertCount) + block(4, h.detailTriCount) +
         block(sizeof(dtBVNode), h.bvNodeCount) + block(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

NavMeshResult Fail(NavMeshCode code, std::string detail) { return {{code, std::move(detail)}, std::nullopt}; }

// Checks one tile's bytes before Detour sees them.
NavMeshCode CheckTile(std::span<const std::byte> tile, std::string& detail) {
  // A copy, because a tile inside the file may start at an address unfit for the struct.
  dtMeshHeader header;
  if (tile.size() < sizeof(header)) {
    detail = "a tile is shorter than its header";
    return NavMeshCode::Corrupt;
  }
  std::memcpy(&header, tile.data(), sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC) {
    detail = "a tile has the wrong magic";
    return NavMeshCode::Corrupt;
  }
  if (header.version != DT_NAVMESH_VERSION) {
    detail = "tile format " + std::to_string(header.version) + ", expected " + std::to_string(DT_NAVMESH_VERSION);
    return NavMeshCode::BadVersion;
  }
  // Must be equal, not merely large enough: a mismatch in either direction means the counts do not
  // describe these bytes.
  if (TileLayoutSize(header) != static_cast<int64_t>(tile.size())) {
    detail = "a tile's counts do not match its size";
    return NavMeshCode::Corrupt;
  }
  return NavMeshCode::Ok;
}

}  // namespace

// Leaves room for the header, appends the tiles, and fills the header in last, because the tile
// count and the checksum are known only then.
std::vector<std::byte> NavMesh::Save() const {
  const dtNavMesh& mesh = *impl->mesh;
  const dtNavMeshParams* params = mesh.getParams();
  BlobHeader header{};
  header.magic = kBlobMagic;
  header.version = kBlobVersion;
  std::memcpy(header.origin, params->orig, sizeof(header.origin));
  header.tileWidth = params->tileWidth;
  header.tileHeight = params->tileHeight;
  header.maxTiles = params->maxTiles;
  header.maxPolygons = params->maxPolys;

  std::vector<std::byte> bytes(sizeof(BlobHeader));
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Empty slots are not written, so `tileCount` can be lower than `maxTiles`.
    if (tile->header == nullptr) continue;
    const uint32_t size = static_cast<uint32_t>(tile->dataSize);
    const auto* sizeBytes = reinterpret_cast<const std::byte*>(&size);
    const auto* data = reinterpret_cast<const std::byte*>(tile->data);
    bytes.insert(bytes.end(), sizeBytes, sizeBytes + sizeof(size));
    bytes.insert(bytes.end(), data, data + size);
    ++header.tileCount;
  }
  header.checksum = Checksum(std::span(bytes).subspan(sizeof(BlobHeader)));
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

// Checks go from cheap and general to detailed: magic, header length, version, tile sizes,
// checksum, tile headers. Detour gets the data only after all of them pass, and a failure at any
// step returns no mesh.
NavMeshResult NavMesh::Load(std::span<const std::byte> bytes) {
  BlobHeader header{};
  // The magic is tested before the header length, so 10 bytes of some other format read as
  // `BadMagic`, while 10 bytes with the right magic read as `Truncated`. Fewer than 4 bytes also
  // count as truncated.
  if (bytes.size() >= sizeof(header.magic)) std::memcpy(&header.magic, bytes.data(), sizeof(header.magic));
  if (bytes.size() >= sizeof(header.magic) && header.magic != kBlobMagic) {
    return Fail(NavMeshCode::BadMagic, "the data does not start with a navigation mesh magic");
  }
  if (bytes.size() < sizeof(header)) {
    return Fail(NavMeshCode::Truncated, std::to_string(bytes.size()) + " bytes, shorter than the header");
  }
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.version != kBlobVersion) {
    return Fail(NavMeshCode::BadVersion,
                "format " + std::to_string(header.version) + ", expected " + std::to_string(kBlobVersion));
  }

  // Walk the tile sizes first, so a short file reads as truncated rather than as a bad checksum.
  const std::span<const std::byte> body = bytes.subspan(sizeof(header));
  // Each tile needs at least its 4-byte size, so a body of 100 bytes holds 25 at most. This bounds
  // the `reserve` below before the count is used.
  if (header.tileCount > body.size() / sizeof(uint32_t)) {
    return Fail(NavMeshCode::Truncated, "too short for " + std::to_string(header.tileCount) + " tiles");
  }
  std::vector<std::span<const std::byte>> tiles;
  tiles.reserve(header.tileCount);
  size_t offset = 0;
  for (uint32_t i = 0; i < header.tileCount; ++i) {
    uint32_t size = 0;
    // `offset` never passes the end of the body, so this subtraction cannot wrap; adding an
    // untested size to the offset would give up that guarantee where `size_t` is 32 bits.
    if (body.size() - offset < sizeof(size)) {
      return Fail(NavMeshCode::Truncated, "ends before tile " + std::to_string(i));
    }
    std::memcpy(&size, body.data() + offset, sizeof(size));
    offset += sizeof(size);
    if (body.size() - offset < size) return Fail(NavMeshCode::Truncated, "ends inside tile " + std::to_string(i));
    tiles.push_back(body.subspan(offset, size));
    offset += size;
  }
  if (offset != body.size()) return Fail(NavMeshCode::Corrupt, "bytes after the last tile");
  if (Checksum(body) != header.checksum) return Fail(NavMeshCode::Corrupt, "checksum mismatch");

  std::string detail;
  // Every tile is checked before the mesh is allocated, so a bad last tile costs no copying.
  for (const std::span<const std::byte> tile : tiles) {
    if (const NavMeshCode status = CheckTile(tile, detail); status != NavMeshCode::Ok) return Fail(status, detail);
  }

  dtNavMeshParams params{};
  std::memcpy(params.orig, header.origin, sizeof(params.orig));
  params.tileWidth = header.tileWidth;
  params.tileHeight = header.tileHeight;
  params.maxTiles = header.maxTiles;
  params.maxPolys = header.maxPolygons;
  DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return Fail(NavMeshCode::Corrupt, "mesh grid rejected");
  for (const std::span<const std::byte> tile : tiles) {
    // Detour keeps pointers into the tile, so it gets an aligned copy it will free itself.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (data == nullptr) return Fail(NavMeshCode::Corrupt, "out of memory for a tile");
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh takes over the buffer only when adding succeeds, so a refused one is freed here.
      // Tiles added earlier go with the mesh when its pointer leaves scope.
      dtFree(data);
      return Fail(NavMeshCode::Corrupt, "a tile was rejected by the mesh grid");
    }
  }
  return {{NavMeshCode::Ok, {}}, NavMeshAccess::Wrap(std::move(mesh))};
}

}  // namespace engine
