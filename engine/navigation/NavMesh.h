// A baked navigation mesh (tiled, with areas and off-mesh links) and its queries: nearest point,
// path between two points, ray along the surface. Built by NavMeshBaker or loaded from
// NavMeshData; immutable once built except for area costs. Queries are for the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

namespace navigation_internal {
struct NavMeshAccess;
}  // namespace navigation_internal

class NavMesh {
 public:
  // Half extents of the box searched around a path's start and end (metres).
  static constexpr Vector3 PATH_END_SEARCH{4.0f, 8.0f, 4.0f};

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Checks every tile and builds the mesh; null with `fault` saying why when the data is unusable.
  static std::shared_ptr<NavMesh> FromData(const NavMeshData& data, std::string& fault);
  // The tiles as they are now (island flags included), for the cache.
  NavMeshData ToData() const;

  uint64_t InputHash() const { return inputHash_; }
  int TileCount() const;
  int PolygonCount() const;
  Bounds WorldBounds() const;

  // The nearest mesh point within `maxDistance` metres on an area in `areaMask`.
  std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance,
                                           uint32_t areaMask = NavArea::ALL_AREAS) const;
  // The path from `from` to `to` over areas in `areaMask`; both ends are first moved to the mesh
  // (within PATH_END_SEARCH). Returns false (and an INVALID path) when no path exists.
  bool CalculatePath(Vector3 from, Vector3 to, uint32_t areaMask, NavMeshPath& path) const;
  // Walks the surface from `from` toward `to`; the hit where an edge (or a polygon outside the
  // mask) stops it, with the edge normal; nullopt when `to` is reached. A start off the mesh
  // hits at once.
  std::optional<NavMeshHit> Raycast(Vector3 from, Vector3 to,
                                    uint32_t areaMask = NavArea::ALL_AREAS) const;

  // Cost per metre on each area for paths (default 1; at least 1 keeps paths optimal).
  float AreaCost(int area) const;
  void SetAreaCost(int area, float cost);
  const std::array<float, NavArea::COUNT>& AreaCosts() const { return areaCosts_; }

  // Every walkable triangle of the mesh with its area (debug pictures, tests).
  struct Triangle {
    Vector3 a, b, c;
    int area = 0;
  };
  std::vector<Triangle> Triangles() const;
  // Every off-mesh link that the bake kept: its two ends and area.
  struct Link {
    Vector3 start, end;
    int area = 0;
    bool bidirectional = true;
  };
  std::vector<Link> Links() const;

 private:
  friend struct navigation_internal::NavMeshAccess;
  struct Impl;
  NavMesh();

  std::unique_ptr<Impl> impl_;
  uint64_t inputHash_ = 0;
  std::array<float, NavArea::COUNT> areaCosts_;
};

}  // namespace engine
