/*
 * Turns stored tiles into a Detour mesh with one query object, and answers position, path and ray
 * questions on it. FromData checks the grid limits and each tile before Detour takes them, and
 * ToData reads the same fields back out. Queries build a fresh filter from the area mask and the
 * current area costs, snap their start to a polygon and then search. The counts, bounds, triangles
 * and links come from walking the occupied tiles.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/navigation/NavDetour.h"
#include "engine/navigation/NavTileCheck.h"

namespace engine {

using namespace navigation_internal;

namespace {
// Far beyond what the bake makes; keeps a hostile cache from asking for huge allocations.
constexpr int MAX_TILES = 1 << 16;
constexpr int MAX_POLYS_PER_TILE = 1 << 16;
}  // namespace

// Owns both Detour objects. FromData can return early at any step, and whatever was allocated by
// then is freed here; the query goes first because it points at the mesh.
struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  template <class F>
  void ForEachTile(F&& visit) const {
    // The const reference selects Detour's public getTile; the overload for a non-const mesh is
    // private. Unused slots have no header and are skipped.
    const dtNavMesh& constMesh = *mesh;
    for (int i = 0; i < constMesh.getMaxTiles(); ++i) {
      const dtMeshTile* tile = constMesh.getTile(i);
      if (tile && tile->header && tile->dataSize > 0) {
        visit(*tile);
      }
    }
  }
};

dtNavMesh& NavMeshAccess::Mesh(const NavMesh& mesh) {
  return *mesh.impl_->mesh;
}
// A const NavMesh still gives a mutable query, since each search writes to the query's node pool.
// Two searches must therefore not run at the same time.
dtNavMeshQuery& NavMeshAccess::Query(const NavMesh& mesh) {
  return *mesh.impl_->query;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
  areaCosts_.fill(1.0f);
}
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::FromData(const NavMeshData& data, std::string& fault) {
  if (!IsFinite(data.origin) || !std::isfinite(data.tileWidth) || !std::isfinite(data.tileHeight) ||
      data.tileWidth < 0.01f || data.tileHeight < 0.01f || data.tileWidth > 1e5f ||
      data.tileHeight > 1e5f) {
    fault = "the tile grid has bad dimensions";
    return nullptr;
  }
  if (data.maxTiles < 1 || data.maxTiles > MAX_TILES || data.maxPolysPerTile < 1 ||
      data.maxPolysPerTile > MAX_POLYS_PER_TILE ||
      data.tiles.size() > static_cast<size_t>(data.maxTiles)) {
    fault = "the tile grid has bad limits";
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<NavMesh> navMesh(new NavMesh());
  navMesh->inputHash_ = data.inputHash;
  Impl& impl = *navMesh->impl_;
  impl.mesh = dtAllocNavMesh();
  impl.query = dtAllocNavMeshQuery();
  if (!impl.mesh || !impl.query) {
    fault = "out of memory";
    return nullptr;
  }
  dtNavMeshParams params{};
  ToDetour(data.origin, params.orig);
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileHeight;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolysPerTile;
  // With 32-bit references Detour keeps at least 10 bits for the salt. A grid of 1024 tiles uses
  // 10 more, which leaves 12 bits, or 4096 polygons per tile.
  if (dtStatusFailed(impl.mesh->init(&params))) {
    fault = "the tile grid does not fit polygon references";
    return nullptr;
  }
  for (size_t i = 0; i < data.tiles.size(); ++i) {
    const std::vector<uint8_t>& bytes = data.tiles[i];
    // This must come before addTile, which takes the counts in the tile header at their word and
    // lays its arrays over the bytes accordingly.
    if (!CheckDetourTile(bytes, data.maxPolysPerTile, fault)) {
      fault = "tile " + std::to_string(i) + ": " + fault;
      return nullptr;
    }
    // DT_TILE_FREE_DATA makes the mesh free the tile with dtFree, so the copy has to come from
    // dtAlloc.
    auto* copy = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    if (!copy) {
      fault = "out of memory";
      return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    dtStatus status =
        impl.mesh->addTile(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) {
      // The mesh takes ownership only when addTile succeeds; after a failure the copy still
      // belongs to this function.
      dtFree(copy);
      fault = "tile " + std::to_string(i) + " does not fit the grid (duplicate or out of room)";
      return nullptr;
    }
  }
  if (dtStatusFailed(impl.query->init(impl.mesh, QUERY_NODES))) {
    fault = "out of memory";
    return nullptr;
  }
  return navMesh;
}

NavMeshData NavMesh::ToData() const {
  NavMeshData data;
  const dtNavMeshParams* params = impl_->mesh->getParams();
  data.inputHash = inputHash_;
  data.origin = FromDetour(params->orig);
  data.tileWidth = params->tileWidth;
  data.tileHeight = params->tileHeight;
  data.maxTiles = params->maxTiles;
  data.maxPolysPerTile = params->maxPolys;
  impl_->ForEachTile([&](const dtMeshTile& tile) {
    data.tiles.emplace_back(tile.data, tile.data + tile.dataSize);
  });
  return data;
}

int NavMesh::TileCount() const {
  int count = 0;
  impl_->ForEachTile([&](const dtMeshTile&) { ++count; });
  return count;
}

int NavMesh::PolygonCount() const {
  int count = 0;
  // Detour stores link polygons after the ground polygons, starting at offMeshBase. A tile with 40
  // ground polygons and 3 links thus adds 40.
  impl_->ForEachTile([&](const dtMeshTile& tile) { count += tile.header->offMeshBase; });
  return count;
}

Bounds NavMesh::WorldBounds() const {
  bool first = true;
  Bounds bounds;
  impl_->ForEachTile([&](const dtMeshTile& tile) {
    Bounds b = Bounds::FromMinMax(FromDetour(tile.header->bmin), FromDetour(tile.header->bmax));
    // The first tile replaces the default bounds instead of growing them, so the default value
    // cannot stretch the result. A mesh without tiles returns that default.
    if (first) {
      bounds = b;
      first = false;
    } else {
      bounds.Encapsulate(b);
    }
  });
  return bounds;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 position, float maxDistance,
                                                  uint32_t areaMask) const {
  if (!(maxDistance > 0) || !std::isfinite(maxDistance)) {
    return std::nullopt;
  }
  dtQueryFilter filter = MakeFilter(areaMask, areaCosts_, false);
  float nearest[3];
  dtPolyRef ref =
      NearestPoly(*this, filter, position, {maxDistance, maxDistance, maxDistance}, nearest);
  if (!ref) {
    return std::nullopt;
  }
  NavMeshHit hit;
  hit.position = FromDetour(nearest);
  hit.distance = Vector3::Distance(position, hit.position);
  // The search covers a box, whose corners lie beyond maxDistance. With a limit of 1, a point 0.9
  // away on both x and z is about 1.27 away and is refused.
  if (hit.distance > maxDistance) {
    return std::nullopt;
  }
  hit.normal = Vector3::Up();
  unsigned char area = 0;
  impl_->mesh->getPolyArea(ref, &area);
  hit.area = area;
  return hit;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, uint32_t areaMask, NavMeshPath& path) const {
  path.Clear();
  dtQueryFilter filter = MakeFilter(areaMask, areaCosts_, false);
  float start[3];
  dtPolyRef startRef = NearestPoly(*this, filter, from, PATH_END_SEARCH, start);
  PolyPath polys;
  // A start with no polygon near it has startRef 0, which PlanPolyPath refuses before it reads the
  // start point. The path was cleared above, so a failure leaves no old corners.
  if (!PlanPolyPath(*this, filter, startRef, start, to, polys)) {
    return false;
  }
  StraightPath(*this, polys.start, polys.end, polys.polys.data(),
               static_cast<int>(polys.polys.size()), path.corners);
  if (path.corners.empty()) {
    return false;
  }
  path.status = polys.partial ? NavPathStatus::PARTIAL : NavPathStatus::COMPLETE;
  return true;
}

std::optional<NavMeshHit> NavMesh::Raycast(Vector3 from, Vector3 to, uint32_t areaMask) const {
  // Links are excluded because the ray follows the connected surface and must not jump across one.
  dtQueryFilter filter = MakeFilter(areaMask, areaCosts_, true);
  float start[3];
  dtPolyRef startRef = NearestPoly(*this, filter, from, PATH_END_SEARCH, start);
  if (!startRef || !IsFinite(to)) {
    NavMeshHit hit;
    hit.position = from;
    return hit;
  }
  float end[3];
  ToDetour(to, end);
  float t = 0;
  float normal[3] = {0, 0, 0};
  constexpr int MAX_VISITED = 256;
  dtPolyRef visited[MAX_VISITED];
  int visitedCount = 0;
  dtStatus status = impl_->query->raycast(startRef, start, end, &filter, &t, normal, visited,
                                          &visitedCount, MAX_VISITED);
  // Detour sets t to FLT_MAX when the ray reaches its end unhindered. Otherwise t is the fraction
  // travelled: from x = 0 to x = 10, a t of 0.25 stops at x = 2.5.
  if (dtStatusFailed(status) || t == FLT_MAX) {
    return std::nullopt;
  }
  float point[3];
  dtVlerp(point, start, end, t);
  // The ray is traced in the horizontal plane, so the interpolated height can be off the surface.
  // The last polygon visited gives the real height and also the area reported below.
  if (visitedCount > 0) {
    float height = 0;
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], point, &height))) {
      point[1] = height;
    }
  }
  NavMeshHit hit;
  hit.position = FromDetour(point);
  hit.normal = FromDetour(normal);
  hit.distance = Vector3::Distance(FromDetour(start), hit.position);
  unsigned char area = 0;
  if (visitedCount > 0) {
    impl_->mesh->getPolyArea(visited[visitedCount - 1], &area);
  }
  hit.area = area;
  return hit;
}

float NavMesh::AreaCost(int area) const {
  return NavArea::IsValid(area) ? areaCosts_[static_cast<size_t>(area)] : 1.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
  // Writing the test as !(cost > 0) also refuses NaN, for which each comparison is false.
  if (!NavArea::IsValid(area) || !(cost > 0) || !std::isfinite(cost)) {
    Log::Warning("NavMesh: area cost " + std::to_string(cost) + " for area " +
                 std::to_string(area) + " refused (areas 0-14, costs above 0)");
    return;
  }
  // Filters hold copies of the costs. Later queries on this mesh see the new value, but a filter
  // made earlier keeps the old one.
  areaCosts_[static_cast<size_t>(area)] = cost;
}

std::vector<NavMesh::Triangle> NavMesh::Triangles() const {
  std::vector<Triangle> out;
  impl_->ForEachTile([&](const dtMeshTile& tile) {
    for (int i = 0; i < tile.header->offMeshBase; ++i) {
      const dtPoly& poly = tile.polys[i];
      // No filter can match a polygon without flags, so it is left out as not walkable.
      if (poly.flags == 0) {
        continue;
      }
      const dtPolyDetail& detail = tile.detailMeshes[i];
      auto corner = [&](unsigned char index) {
        // Detail triangles index the polygon's own corners first and the extra detail vertices
        // after them. With 5 corners and vertBase 20, index 7 means detail vertex 20 + 7 - 5 = 22.
        const float* v = index < poly.vertCount
                             ? &tile.verts[poly.verts[index] * 3]
                             : &tile.detailVerts[(detail.vertBase + index - poly.vertCount) * 3];
        return FromDetour(v);
      };
      for (int t = 0; t < detail.triCount; ++t) {
        // Each detail triangle takes four bytes: three vertex indices and one of edge flags.
        const unsigned char* tri = &tile.detailTris[(detail.triBase + t) * 4];
        out.push_back({corner(tri[0]), corner(tri[1]), corner(tri[2]), poly.getArea()});
      }
    }
  });
  return out;
}

std::vector<NavMesh::Link> NavMesh::Links() const {
  std::vector<Link> out;
  impl_->ForEachTile([&](const dtMeshTile& tile) {
    for (int i = 0; i < tile.header->offMeshConCount; ++i) {
      const dtOffMeshConnection& con = tile.offMeshCons[i];
      const dtPoly& poly = tile.polys[con.poly];
      if (poly.flags == 0) {
        continue;
      }
      // pos holds six floats, the start point followed by the end point.
      out.push_back({FromDetour(&con.pos[0]), FromDetour(&con.pos[3]), poly.getArea(),
                     (con.flags & DT_OFFMESH_CON_BIDIR) != 0});
    }
  });
  return out;
}

}  // namespace engine
