// A baked navigation mesh as plain bytes: the tile grid and one opaque blob per tile, plus the
// hash of the input it was baked from. This is what the cache stores; NavMesh::FromData checks
// every blob before the mesh uses it, so the bytes may come from anywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshData {
  uint64_t inputHash = 0;
  Vector3 origin;
  float tileWidth = 0;   // metres along x
  float tileHeight = 0;  // metres along z
  int maxTiles = 0;
  int maxPolysPerTile = 0;
  std::vector<std::vector<uint8_t>> tiles;
};

}  // namespace engine
