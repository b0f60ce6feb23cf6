// The module's glue to Detour: conversions, polygon flags, query filters and the path planning
// shared by agents and path queries. Internal: only engine/navigation sources include it.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMesh.h"

namespace engine::navigation_internal {

// Polygon flags: bit `area` for the area, and this bit on off-mesh links, which agents cross
// under the module's control and the crowd must never plan over.
constexpr unsigned short LINK_FLAG = 0x8000;
static_assert(NavArea::COUNT <= 15);
constexpr int MAX_PATH_POLYS = 4096;
constexpr int QUERY_NODES = 8192;

inline void ToDetour(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromDetour(const float* p) {
  return {p[0], p[1], p[2]};
}
inline unsigned short AreaFlags(int area) {
  return static_cast<unsigned short>(NavArea::Mask(area) & 0x7fffu);
}
// Finite and within 10^7 m of the origin (NaN fails too).
bool IsFinite(Vector3 v);

dtQueryFilter MakeFilter(uint32_t areaMask, const std::array<float, NavArea::COUNT>& costs,
                         bool excludeLinks);

struct NavMeshAccess {
  static dtNavMesh& Mesh(const NavMesh& mesh);
  static dtNavMeshQuery& Query(const NavMesh& mesh);
};

// The nearest polygon to `position` within the half extents; 0 when there is none.
dtPolyRef NearestPoly(const NavMesh& mesh, const dtQueryFilter& filter, Vector3 position,
                      Vector3 halfExtents, float* nearest);

// A path as polygons from `start` to `end`, both on the mesh. `end` is the goal itself when
// complete, else the point nearest to it on the last polygon.
struct PolyPath {
  std::vector<dtPolyRef> polys;
  float start[3] = {0, 0, 0};
  float end[3] = {0, 0, 0};
  bool partial = false;
};
// Plans from `start` (on `startRef`) toward `goal`, searched within NavMesh::PATH_END_SEARCH.
// False when the goal has no polygon near it or the search fails.
bool PlanPolyPath(const NavMesh& mesh, const dtQueryFilter& filter, dtPolyRef startRef,
                  const float* start, Vector3 goal, PolyPath& out);
// The corner points of a polygon path (off-mesh links give both their ends).
void StraightPath(const NavMesh& mesh, const float* start, const float* end, const dtPolyRef* polys,
                  int count, std::vector<Vector3>& corners);

}  // namespace engine::navigation_internal
