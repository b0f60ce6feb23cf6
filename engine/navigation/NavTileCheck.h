// Checks the bytes of one Detour tile before Detour reads them: Detour trusts every count and
// index in a tile, so a stored or received tile must pass this first. Internal to the module.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine::navigation_internal {

// True when Detour can add and query the tile without reading outside it; else false with
// `fault` saying what is wrong. `maxPolys` is the mesh's limit of polygons per tile.
bool CheckDetourTile(std::span<const uint8_t> bytes, int maxPolys, std::string& fault);

}  // namespace engine::navigation_internal
