#include "engine/navigation/NavMeshBuildInput.h"

#include "engine/navigation/NavHash.h"

namespace engine {

namespace {
// Bumped whenever the bake would turn the same input into a different mesh.
constexpr uint32_t BAKE_FORMAT_VERSION = 1;
}  // namespace

uint64_t NavMeshBuildInput::Hash() const {
  NavHash hash;
  hash.AddValue(BAKE_FORMAT_VERSION);
  const NavMeshBuildSettings& s = settings;
  for (float value : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlopeDegrees, s.cellSize,
                      s.cellHeight, s.minIslandArea}) {
    hash.AddValue(value);
  }
  hash.AddValue(s.tileSizeCells);
  hash.AddValue(static_cast<uint64_t>(sources.size()));
  for (const NavMeshBuildSource& source : sources) {
    hash.AddValue(source.area);
    hash.AddArray(std::span<const Vector3>(source.vertices));
    hash.AddArray(std::span<const uint32_t>(source.indices));
  }
  hash.AddValue(static_cast<uint64_t>(links.size()));
  for (const NavMeshLinkSource& link : links) {
    hash.AddValue(link.start);
    hash.AddValue(link.end);
    hash.AddValue(link.radius);
    hash.AddValue(static_cast<uint8_t>(link.bidirectional));
    hash.AddValue(link.area);
  }
  hash.AddValue(static_cast<uint64_t>(volumes.size()));
  for (const NavMeshAreaVolumeSource& volume : volumes) {
    hash.AddArray(std::span<const Vector3>(volume.footprint));
    hash.AddValue(volume.minY);
    hash.AddValue(volume.maxY);
    hash.AddValue(volume.area);
  }
  return hash.Value();
}

int NavMeshBuildInput::TriangleCount() const {
  size_t count = 0;
  for (const NavMeshBuildSource& source : sources) {
    count += source.indices.size() / 3;
  }
  return static_cast<int>(count);
}

}  // namespace engine
