// Feeds arbitrary bytes to the navigation cache reader, twice: as a whole cache file, and as one
// tile behind an intact cache header (so the checks of the tile itself are reached, not only the
// checksum). Whatever loads must answer queries; nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

namespace {

void Exercise(const engine::NavMeshData& data) {
  std::string fault;
  auto mesh = engine::NavMesh::FromData(data, fault);
  if (!mesh) {
    if (fault.empty()) {
      std::abort();
    }
    return;
  }
  engine::Bounds bounds = mesh->WorldBounds();
  engine::Vector3 low = bounds.Min(), high = bounds.Max(), mid = bounds.center;
  engine::NavMeshPath path;
  mesh->CalculatePath(low, high, engine::NavArea::ALL_AREAS, path);
  mesh->SamplePosition(mid, 5.0f);
  mesh->Raycast(low, high);
  mesh->Triangles();
  mesh->Links();
  // What loaded must round-trip through the cache.
  std::string again;
  if (!engine::NavMeshCache::Decode(engine::NavMeshCache::Encode(mesh->ToData()), again)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  std::string fault;
  if (auto decoded = engine::NavMeshCache::Decode(bytes, fault)) {
    Exercise(*decoded);
  }
  engine::NavMeshData tile;
  tile.tileWidth = 24;
  tile.tileHeight = 24;
  tile.maxTiles = 16;
  tile.maxPolysPerTile = 1 << 12;
  tile.tiles.emplace_back(bytes.begin(), bytes.end());
  Exercise(tile);
  return 0;
}
