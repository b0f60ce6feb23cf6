// The on-disk cache of a baked navigation mesh: a versioned binary file holding the hash of
// the bake input, a checksum and the tiles. A cache is used only when its hash matches the
// input; a missing, stale or corrupt one is logged and rebaked. Decoding is safe on any bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

class NavMeshCache {
 public:
  static constexpr uint32_t FORMAT_VERSION = 1;

  static std::vector<uint8_t> Encode(const NavMeshData& data);
  // The data in a cache file's bytes; nullopt with `fault` when they are not a whole, intact
  // cache of this format. Tiles are checked later, by NavMesh::FromData.
  static std::optional<NavMeshData> Decode(std::span<const uint8_t> bytes, std::string& fault);

  // The mesh in `file` when it was baked from input with `inputHash`; null with `fault` else.
  static std::shared_ptr<NavMesh> Read(const std::filesystem::path& file, uint64_t inputHash,
                                       std::string& fault);
  // Writes through a temporary file and a rename, so a reader never sees half a cache.
  // False (and a log line) when the file cannot be written.
  static bool Write(const std::filesystem::path& file, const NavMesh& mesh);

  // The cached mesh when `file` holds one for this input; else bakes it and writes the cache.
  // Null only when the input bakes to nothing.
  static std::shared_ptr<NavMesh> LoadOrBake(const NavMeshBuildInput& input,
                                             const std::filesystem::path& file);
};

}  // namespace engine
