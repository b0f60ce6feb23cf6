// Bakes a navigation mesh from a build input with Recast: the world is cut into square tiles,
// each voxelised, filtered (climb, ledges, headroom), eroded by the agent radius, marked by the
// area volumes and turned into polygons; tiles are baked on all cores. Pieces smaller than
// `minIslandArea` that nothing connects to the rest are dropped.
#pragma once

#include <memory>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {

class NavMeshBaker {
 public:
  // Null (and a log line) when the input has no walkable surface or cannot be baked.
  static std::shared_ptr<NavMesh> Bake(const NavMeshBuildInput& input);
};

}  // namespace engine
