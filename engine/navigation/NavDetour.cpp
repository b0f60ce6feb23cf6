/*
 * Plans paths in three steps: snap a position to a polygon, search for a chain of polygons, and
 * pull that chain into corner points. NearestPoly, PlanPolyPath and StraightPath are those steps,
 * and MakeFilter supplies the rule for which polygons count and what they cost. A PolyPath carries
 * the chain and its two end points from the second step to the third.
 */
#include "engine/navigation/NavDetour.h"

#include <DetourCommon.h>

#include <cmath>

namespace engine::navigation_internal {

bool IsFinite(Vector3 v) {
  // Far positions overflow Detour's squared distances, so they count as unusable too.
  constexpr float LIMIT = 1e7f;
  return std::fabs(v.x) <= LIMIT && std::fabs(v.y) <= LIMIT && std::fabs(v.z) <= LIMIT;
}

dtQueryFilter MakeFilter(uint32_t areaMask, const std::array<float, NavArea::COUNT>& costs,
                         bool excludeLinks) {
  dtQueryFilter filter;
  // Cutting the mask to 15 bits keeps the link bit out of the include flags: 0xffffffff becomes
  // 0x7fff. A link therefore passes by its area bit, unless the exclude flags name LINK_FLAG.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0x7fffu));
  filter.setExcludeFlags(excludeLinks ? LINK_FLAG : 0);
  for (int area = 0; area < NavArea::COUNT; ++area) {
    filter.setAreaCost(area, costs[static_cast<size_t>(area)]);
  }
  return filter;
}

dtPolyRef NearestPoly(const NavMesh& mesh, const dtQueryFilter& filter, Vector3 position,
                      Vector3 halfExtents, float* nearest) {
  if (!IsFinite(position)) {
    return 0;
  }
  float center[3];
  float extents[3];
  ToDetour(position, center);
  ToDetour(halfExtents, extents);
  // Detour reports success even when the box holds no polygon; ref then stays 0, and the caller
  // must not read `nearest`.
  dtPolyRef ref = 0;
  dtStatus status =
      NavMeshAccess::Query(mesh).findNearestPoly(center, extents, &filter, &ref, nearest);
  return dtStatusSucceed(status) ? ref : 0;
}

bool PlanPolyPath(const NavMesh& mesh, const dtQueryFilter& filter, dtPolyRef startRef,
                  const float* start, Vector3 goal, PolyPath& out) {
  out.polys.clear();
  out.partial = false;
  float goalPoint[3];
  dtPolyRef goalRef = NearestPoly(mesh, filter, goal, NavMesh::PATH_END_SEARCH, goalPoint);
  if (!startRef || !goalRef) {
    return false;
  }
  dtNavMeshQuery& query = NavMeshAccess::Query(mesh);
  out.polys.resize(MAX_PATH_POLYS);
  int count = 0;
  dtStatus status = query.findPath(startRef, goalRef, start, goalPoint, &filter, out.polys.data(),
                                   &count, MAX_PATH_POLYS);
  if (dtStatusFailed(status) || count == 0) {
    out.polys.clear();
    return false;
  }
  out.polys.resize(static_cast<size_t>(count));
  dtVcopy(out.start, start);
  // A search that cannot reach the goal still succeeds with the chain that gets closest, so the
  // last polygon tells a complete path from a partial one.
  if (out.polys.back() == goalRef) {
    dtVcopy(out.end, goalPoint);
  } else {
    out.partial = true;
    if (dtStatusFailed(query.closestPointOnPoly(out.polys.back(), goalPoint, out.end, nullptr))) {
      dtVcopy(out.end, start);
    }
  }
  return true;
}

void StraightPath(const NavMesh& mesh, const float* start, const float* end, const dtPolyRef* polys,
                  int count, std::vector<Vector3>& corners) {
  corners.clear();
  if (count <= 0) {
    return;
  }
  // Ten polygons give room for 22 points. If the call fails, found stays 0 and the corners stay
  // empty.
  int capacity = count * 2 + 2;
  std::vector<float> points(static_cast<size_t>(capacity) * 3);
  int found = 0;
  NavMeshAccess::Query(mesh).findStraightPath(start, end, polys, count, points.data(), nullptr,
                                              nullptr, &found, capacity, 0);
  corners.reserve(static_cast<size_t>(found));
  for (int i = 0; i < found; ++i) {
    corners.push_back(FromDetour(&points[static_cast<size_t>(i) * 3]));
  }
}

}  // namespace engine::navigation_internal
