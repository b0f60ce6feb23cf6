/*
 * Turns the input's triangles, solids, area volumes and links into one tiled Detour mesh, or null
 * when nothing is walkable or the result does not load. Checked settings and a soup of the usable
 * triangles come first, as the soup's bounds fix the tile grid. Triangles and links are then
 * sorted into a job per tile, and threads run the jobs through one shared TileBaker that only
 * reads the soup and input. After the threads join, tiles are collected in grid order and loaded
 * together. Small islands go last, because finding them needs the connections between tiles.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/navigation/NavDetour.h"

namespace engine {

using namespace navigation_internal;

namespace {

// Recast area ids: 0 blocks, NavArea index + 1 walks. Overlapping walkable surfaces keep the
// higher id, so the higher area index wins.
unsigned char RecastArea(int area) {
  // The shift by one keeps area index 0 apart from Recast's null area, which is also 0. BakeTile
  // takes the one off again before the polygons go to Detour.
  return area == NavArea::NOT_WALKABLE ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// Keeps the first error Recast reports, since later ones tend to follow from it. Each Bake call
// makes its own context, so threads do not share the string.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) {
      // Recast passes the length separately; a negative one is taken as an empty message.
      firstError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
  }
};

// Every source's triangles in one array, with a Recast area per triangle.
struct Soup {
  // Stamped out of the walkable surface in BakeTile, in addition to the source's triangles
  // blocking as geometry.
  std::vector<NavMeshBuildSolid> carved;  // solids of blocking sources
  std::vector<float> verts;
  // Three indices into the vertices of the whole soup per triangle, so triangle t starts at t * 3,
  // while its area is at t.
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // Bounds of the kept triangles only, blocking ones included. The minimum corner is the origin of
  // the tile grid.
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  int TriangleCount() const { return static_cast<int>(areas.size()); }
};

// Returns a copy in which each setting out of range is replaced by its default and logged, so the
// bake goes on with usable numbers. The divisions by cell size and cell height later rely on their
// lower limits being above zero.
NavMeshBuildSettings Checked(const NavMeshBuildSettings& in) {
  NavMeshBuildSettings s = in;
  NavMeshBuildSettings defaults;
  auto check = [](float& value, float lo, float hi, float fallback, const char* name) {
    // Written as a negated range test so that NaN, which fails both comparisons, is replaced too.
    if (!(value >= lo && value <= hi)) {
      Log::Warning(std::string("NavMesh bake: setting ") + name + " = " + std::to_string(value) +
                   " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                   std::to_string(fallback));
      value = fallback;
    }
  };
  check(s.agentRadius, 0.0f, 10.0f, defaults.agentRadius, "agentRadius");
  check(s.agentHeight, 0.1f, 20.0f, defaults.agentHeight, "agentHeight");
  check(s.maxClimb, 0.0f, 10.0f, defaults.maxClimb, "maxClimb");
  check(s.maxSlopeDegrees, 0.0f, 89.0f, defaults.maxSlopeDegrees, "maxSlopeDegrees");
  check(s.cellSize, 0.05f, 5.0f, defaults.cellSize, "cellSize");
  check(s.cellHeight, 0.01f, 2.0f, defaults.cellHeight, "cellHeight");
  check(s.minIslandArea, 0.0f, 1e9f, defaults.minIslandArea, "minIslandArea");
  if (s.tileSizeCells < 16 || s.tileSizeCells > 1024) {
    Log::Warning("NavMesh bake: setting tileSizeCells = " + std::to_string(s.tileSizeCells) +
                 " is outside 16..1024; using " + std::to_string(defaults.tileSizeCells));
    s.tileSizeCells = defaults.tileSizeCells;
  }
  return s;
}

// Merges the sources into one vertex and triangle array and decides which triangles can be walked
// on. Bad input costs only the source or triangle it sits in; the rest is still baked.
Soup BuildSoup(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
  Soup soup;
  // Least upward part of a unit normal that still counts as walkable. With a 45 degree limit it is
  // about 0.707: a 30 degree slope has 0.866 and passes, a 60 degree one has 0.5 and only blocks.
  const float minUp = std::cos(settings.maxSlopeDegrees * Mathf::DEG2RAD);
  bool first = true;
  for (const NavMeshBuildSource& source : input.sources) {
    int area = source.area;
    if (!NavArea::IsValid(area)) {
      Log::Warning("NavMesh bake: source '" + source.name + "' has area " + std::to_string(area) +
                   " (areas are 0-14); baked as not walkable");
      area = NavArea::NOT_WALKABLE;
    }
    bool finite = std::all_of(source.vertices.begin(), source.vertices.end(),
                              [](Vector3 v) { return IsFinite(v); });
    if (!finite) {
      Log::Warning("NavMesh bake: source '" + source.name +
                   "' has a non-finite vertex; the source is left out");
      // Skips the solids as well, because they are added further down.
      continue;
    }
    if (area == NavArea::NOT_WALKABLE) {
      soup.carved.insert(soup.carved.end(), source.solids.begin(), source.solids.end());
    }
    // Vertices of earlier sources come first, so this source's indices are moved up by their
    // count. All its vertices are copied, even unused ones, to keep that offset right.
    const int base = static_cast<int>(soup.verts.size() / 3);
    for (Vector3 v : source.vertices) {
      soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    }
    int dropped = 0;
    // One or two indices left over at the end do not form a triangle and are ignored.
    for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
      uint32_t ia = source.indices[i], ib = source.indices[i + 1], ic = source.indices[i + 2];
      if (ia >= source.vertices.size() || ib >= source.vertices.size() ||
          ic >= source.vertices.size()) {
        ++dropped;
        continue;
      }
      Vector3 a = source.vertices[ia], b = source.vertices[ib], c = source.vertices[ic];
      Vector3 normal = Vector3::Cross(b - a, c - a);
      float length = normal.Length();
      // A triangle with no area has no usable normal, and dividing by its length would spoil the
      // slope test.
      if (length <= 1e-12f) {
        continue;
      }
      // The sign of the normal matters: a triangle wound to face down has a negative y and is not
      // walkable, however flat it is.
      bool walkable = area != NavArea::NOT_WALKABLE && normal.y / length >= minUp;
      soup.tris.insert(soup.tris.end(), {base + static_cast<int>(ia), base + static_cast<int>(ib),
                                         base + static_cast<int>(ic)});
      // Steep and not walkable triangles stay in the soup, since they must still block the space
      // they fill.
      soup.areas.push_back(walkable ? RecastArea(area) : RC_NULL_AREA);
      for (Vector3 v : {a, b, c}) {
        float p[3] = {v.x, v.y, v.z};
        // The bounds start from the first kept corner; starting from the zeros in Soup would
        // stretch them to the world origin.
        if (first) {
          rcVcopy(soup.bmin, p);
          rcVcopy(soup.bmax, p);
          first = false;
        }
        rcVmin(soup.bmin, p);
        rcVmax(soup.bmax, p);
      }
    }
    if (dropped > 0) {
      Log::Warning("NavMesh bake: source '" + source.name + "' has " + std::to_string(dropped) +
                   " triangle(s) with indices past its vertices; they are left out");
    }
  }
  return soup;
}

// Lets unique_ptr release Recast objects through their own free functions, so the early returns in
// BakeTile leak nothing.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield,
                                RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using Detail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Work and result for one tile. A triangle near a seam is listed in several jobs, a link in just
// one, that of its start.
struct TileJob {
  int x = 0;
  // Grid row along world z; Detour calls the second tile axis y.
  int y = 0;
  std::vector<int> triangles;  // indices into the soup's triangles
  std::vector<int> links;      // indices of links starting in the tile
  std::vector<uint8_t> data;   // the baked tile; empty when nothing walkable
  std::string error;
};

// Bakes single tiles from settings converted once to cells. It holds references to the input and
// the soup, so both must outlive it, and its methods are const so that several threads can use one
// baker.
class TileBaker {
 public:
  TileBaker(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, const Soup& soup)
      : input_(input), soup_(soup) {
    rcConfig& c = config_;
    c = {};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it does not fit. With 0.25 m cells a 0.6 m radius becomes 3 cells; with 0.25 m cell
    // height a 0.4 m climb becomes 1.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    // Longest border edge, 12 m given in cells: 48 at a cell size of 0.25 m.
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells, so their size in metres changes with the cell size: 64
    // cells of 0.25 m cover 4 m².
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = s.tileSizeCells;
    // The strip of neighbouring geometry baked around a tile. It must be wider than the agent
    // radius, or erosion would treat the tile's edge as a wall and leave gaps along the seams.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.width;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    // Only the heights of these bounds are used as they are; BakeTile replaces x and z for its
    // tile.
    rcVcopy(c.bmin, soup.bmin);
    rcVcopy(c.bmax, soup.bmax);
    // Room above the highest surface for the agent, so roofs are judged like floors.
    c.bmax[1] += s.agentHeight;
    c.bmin[1] -= 1.0f;
    settings_ = s;
  }

  float TileWorldSize() const { return config_.tileSize * config_.cs; }
  float BorderWorldSize() const { return config_.borderSize * config_.cs; }

  void Bake(TileJob& job) const {
    BakeContext ctx;
    job.data = BakeTile(job, ctx);
    if (!ctx.firstError.empty()) {
      job.error = ctx.firstError;
    }
  }

 private:
  // Runs the Recast steps for one tile: voxels, filters, area marking, regions, contours,
  // polygons. An empty result means either nothing walkable or a failure; Bake tells them apart by
  // the error text in the context.
  std::vector<uint8_t> BakeTile(const TileJob& job, BakeContext& ctx) const {
    rcConfig c = config_;
    const float size = TileWorldSize();
    // The tile's square plus its border on each side. For tile 1 with 64 cells of 0.25 m and a
    // border of 5 cells, x runs from 14.75 to 33.25 m past the soup's minimum, which is 18.5 m or
    // the 74 cells of c.width.
    c.bmin[0] = soup_.bmin[0] + job.x * size - BorderWorldSize();
    c.bmin[2] = soup_.bmin[2] + job.y * size - BorderWorldSize();
    c.bmax[0] = soup_.bmin[0] + (job.x + 1) * size + BorderWorldSize();
    c.bmax[2] = soup_.bmin[2] + (job.y + 1) * size + BorderWorldSize();

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
      return {};
    }
    // The picked triangles keep their soup indices, which is why the whole vertex array is passed
    // to Recast below.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(job.triangles.size() * 3);
    areas.reserve(job.triangles.size());
    for (int t : job.triangles) {
      auto at = static_cast<size_t>(t);
      tris.insert(tris.end(), soup_.tris.begin() + static_cast<ptrdiff_t>(at * 3),
                  soup_.tris.begin() + static_cast<ptrdiff_t>(at * 3 + 3));
      areas.push_back(soup_.areas[at]);
    }
    if (!rcRasterizeTriangles(&ctx, soup_.verts.data(), static_cast<int>(soup_.verts.size() / 3),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              c.walkableClimb)) {
      return {};
    }
    // This filter can turn blocked spans walkable when they are a small step above walkable
    // ground, so it runs before the two that take away ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf)) {
      return {};
    }
    // The voxels are no longer needed once compacted; freeing them keeps memory down while many
    // tiles bake at once.
    solid.reset();
    if (chf->spanCount == 0) {
      return {};
    }
    // Solids carve before erosion, so agents keep their radius from walls.
    for (const NavMeshBuildSolid& solid : soup_.carved) {
      float footprint[12];
      for (size_t k = 0; k < 4; ++k) {
        ToDetour(solid.footprint[k], &footprint[k * 3]);
      }
      // The range starts one climb below the solid so that the floor just under it is marked as
      // well. A solid from 0.2 m up with a climb of 0.4 m marks from -0.2 m and takes in a floor
      // at 0.
      rcMarkConvexPolyArea(&ctx, footprint, 4, solid.minY - settings_.maxClimb, solid.maxY,
                           RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) {
      return {};
    }
    // Volumes come after erosion, so their edges stay where they were set, with no agent radius
    // added around a cut. Recast leaves blocked cells alone here, so a volume cannot make blocked
    // ground walkable. Each one overwrites the last, which lets later volumes win.
    for (const NavMeshAreaVolumeSource& volume : input_.volumes) {
      if (volume.footprint.size() < 3) {
        continue;
      }
      std::vector<float> footprint;
      for (Vector3 p : volume.footprint) {
        footprint.insert(footprint.end(), {p.x, p.y, p.z});
      }
      int area = NavArea::IsValid(volume.area) ? volume.area : NavArea::NOT_WALKABLE;
      rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(volume.footprint.size()),
                           volume.minY, volume.maxY, RecastArea(area), *chf);
    }
    // Regions grow from the distance field, so it has to be built first.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) {
      return {};
    }
    Contours contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
      return {};
    }
    if (contours->nconts == 0) {
      return {};
    }
    PolyMesh mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *mesh)) {
      return {};
    }
    Detail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, c.detailSampleDist,
                                          c.detailSampleMaxError, *detail)) {
      return {};
    }
    // The detail step above was the last to read the compact field and the contours.
    chf.reset();
    contours.reset();
    if (mesh->npolys == 0) {
      return {};
    }
    // Detour refuses a tile with this many vertices without giving a reason, so the reason is
    // recorded here for the log.
    if (mesh->nverts >= 0xffff) {
      ctx.firstError = "too many vertices in one tile; lower tileSizeCells";
      return {};
    }
    for (int i = 0; i < mesh->npolys; ++i) {
      // Undoes the shift made by RecastArea. Blocked cells form no polygons, so the value is at
      // least 1 and cannot go below zero. Detour then sees plain area indices.
      int area = mesh->areas[i] - 1;
      mesh->areas[i] = static_cast<unsigned char>(area);
      mesh->flags[i] = AreaFlags(area);
    }
    return CreateTileData(job, c, *mesh, *detail);
  }

  // Packs the polygons, the height detail and the tile's links into one Detour tile.
  std::vector<uint8_t> CreateTileData(const TileJob& job, const rcConfig& c, const rcPolyMesh& mesh,
                                      const rcPolyMeshDetail& detail) const {
    std::vector<float> linkVerts;
    std::vector<float> linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas;
    std::vector<unsigned char> linkDirs;
    std::vector<unsigned int> linkIds;
    for (int index : job.links) {
      const NavMeshLinkSource& link = input_.links[static_cast<size_t>(index)];
      // A link with an invalid or not walkable area is kept and treated as plain walkable.
      int area = NavArea::IsValid(link.area) && link.area != NavArea::NOT_WALKABLE
                     ? link.area
                     : NavArea::WALKABLE;
      linkVerts.insert(linkVerts.end(), {link.start.x, link.start.y, link.start.z, link.end.x,
                                         link.end.y, link.end.z});
      // A zero or negative radius is raised so the link's ends can still attach to the mesh.
      linkRadii.push_back(std::max(link.radius, 0.01f));
      linkFlags.push_back(static_cast<unsigned short>(AreaFlags(area) | LINK_FLAG));
      linkAreas.push_back(static_cast<unsigned char>(area));
      linkDirs.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
      // The link's index in the input is stored as its id, so a link polygon can be traced back to
      // its source.
      linkIds.push_back(static_cast<unsigned int>(index));
    }
    // The parameters only point at the mesh and the link arrays, which must stay alive until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams p{};
    p.verts = mesh.verts;
    p.vertCount = mesh.nverts;
    p.polys = mesh.polys;
    p.polyAreas = mesh.areas;
    p.polyFlags = mesh.flags;
    p.polyCount = mesh.npolys;
    p.nvp = mesh.nvp;
    p.detailMeshes = detail.meshes;
    p.detailVerts = detail.verts;
    p.detailVertsCount = detail.nverts;
    p.detailTris = detail.tris;
    p.detailTriCount = detail.ntris;
    p.offMeshConVerts = linkVerts.data();
    p.offMeshConRad = linkRadii.data();
    p.offMeshConFlags = linkFlags.data();
    p.offMeshConAreas = linkAreas.data();
    p.offMeshConDir = linkDirs.data();
    p.offMeshConUserID = linkIds.data();
    p.offMeshConCount = static_cast<int>(linkIds.size());
    p.tileX = job.x;
    p.tileY = job.y;
    p.tileLayer = 0;
    // Building the contours took the border off again, so these are the tile's own bounds; those
    // in c still include the border.
    rcVcopy(p.bmin, mesh.bmin);
    rcVcopy(p.bmax, mesh.bmax);
    // Detour wants these in metres, unlike the cell counts in the config.
    p.walkableHeight = settings_.agentHeight;
    p.walkableRadius = settings_.agentRadius;
    p.walkableClimb = settings_.maxClimb;
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
      return {};
    }
    // Detour allocated the block, so it is copied out and returned through dtFree, not delete.
    std::vector<uint8_t> out(data, data + size);
    dtFree(data);
    return out;
  }

  const NavMeshBuildInput& input_;
  const Soup& soup_;
  rcConfig config_;
  NavMeshBuildSettings settings_;
};

// Area on the ground plane by the shoelace formula; slopes count as their flat outline. A 2 by 3 m
// rectangle sums to 12 and gives 6. The absolute value makes the winding irrelevant.
float PolygonArea(const dtMeshTile& tile, const dtPoly& poly) {
  float area = 0;
  for (int i = 0; i < poly.vertCount; ++i) {
    const float* a = &tile.verts[poly.verts[i] * 3];
    const float* b = &tile.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
    area += a[0] * b[2] - b[0] * a[2];
  }
  return std::fabs(area) * 0.5f;
}

// Connected pieces of the mesh (over every link, off-mesh ones included); pieces smaller than
// `minArea` are switched off, except the largest.
void DropIslands(dtNavMesh& mesh, float minArea) {
  // Detour offers getTile publicly only on a const mesh, while setPolyFlags below needs the
  // mutable one.
  const dtNavMesh& constMesh = mesh;
  // Numbers all polygons in one run: entry i is the first number of tile i, and the last entry is
  // the total. Tiles with 3, 0 and 5 polygons give 0, 3, 3, 8, so polygon 2 of the third tile is
  // number 5.
  std::vector<int> firstIndex(static_cast<size_t>(constMesh.getMaxTiles()) + 1, 0);
  for (int i = 0; i < constMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = constMesh.getTile(i);
    int count = tile && tile->header ? tile->header->polyCount : 0;
    firstIndex[static_cast<size_t>(i) + 1] = firstIndex[static_cast<size_t>(i)] + count;
  }
  // Union-find over the polygon numbers: each polygon begins as its own piece, and the root stands
  // for the whole piece.
  std::vector<int> parent(static_cast<size_t>(firstIndex.back()));
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int x) {
    while (parent[static_cast<size_t>(x)] != x) {
      // Points x at its grandparent on the way up, which shortens the chain for later lookups.
      x = parent[static_cast<size_t>(x)] =
          parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    }
    return x;
  };
  for (int i = 0; i < constMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = constMesh.getTile(i);
    if (!tile || !tile->header) {
      continue;
    }
    for (int p = 0; p < tile->header->polyCount; ++p) {
      for (unsigned int k = tile->polys[p].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        dtPolyRef other = tile->links[k].ref;
        int a = find(firstIndex[static_cast<size_t>(i)] + p);
        int b = find(firstIndex[mesh.decodePolyIdTile(other)] +
                     static_cast<int>(mesh.decodePolyIdPoly(other)));
        // Joins the two pieces whatever the direction of the link, so a one-way link also counts
        // as a connection.
        parent[static_cast<size_t>(a)] = b;
      }
    }
  }
  std::vector<float> pieceArea(parent.size(), 0.0f);
  for (int i = 0; i < constMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = constMesh.getTile(i);
    if (!tile || !tile->header) {
      continue;
    }
    // Ground polygons come before offMeshBase; the link polygons after it have no area to add.
    for (int p = 0; p < tile->header->offMeshBase; ++p) {
      pieceArea[static_cast<size_t>(find(firstIndex[static_cast<size_t>(i)] + p))] +=
          PolygonArea(*tile, tile->polys[p]);
    }
  }
  auto largest = std::max_element(pieceArea.begin(), pieceArea.end());
  if (largest == pieceArea.end()) {
    return;
  }
  const size_t keep = static_cast<size_t>(largest - pieceArea.begin());
  int droppedPieces = 0;
  float droppedArea = 0;
  for (size_t root = 0; root < pieceArea.size(); ++root) {
    // Area is summed at roots only, so other entries hold 0 and would be miscounted as tiny
    // pieces. The comparison is strict, so a minimum of 0 drops nothing.
    if (root != keep && static_cast<size_t>(find(static_cast<int>(root))) == root &&
        pieceArea[root] < minArea) {
      ++droppedPieces;
      droppedArea += pieceArea[root];
    }
  }
  if (droppedPieces == 0) {
    return;
  }
  for (int i = 0; i < constMesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = constMesh.getTile(i);
    if (!tile || !tile->header) {
      continue;
    }
    dtPolyRef base = constMesh.getPolyRefBase(tile);
    // Goes up to polyCount, so links inside a dropped piece are switched off with it.
    for (int p = 0; p < tile->header->polyCount; ++p) {
      auto root = static_cast<size_t>(find(firstIndex[static_cast<size_t>(i)] + p));
      if (root != keep && pieceArea[root] < minArea) {
        // The polygon index fills the low bits of a reference. With no flags left, a query filter
        // that asks for a flag rejects the polygon, though it stays in its tile.
        mesh.setPolyFlags(base | static_cast<dtPolyRef>(p), 0);
      }
    }
  }
  Log::Info("NavMesh bake: dropped " + std::to_string(droppedPieces) + " island(s), " +
            std::to_string(static_cast<int>(droppedArea)) + " m² in all");
}

// Number of bits needed to number `value` things: 1 gives 0, 5 gives 3, 8 gives 3.
int Log2Ceil(int value) {
  int bits = 0;
  while ((1 << bits) < value) {
    ++bits;
  }
  return bits;
}

}  // namespace

std::shared_ptr<NavMesh> NavMeshBaker::Bake(const NavMeshBuildInput& input) {
  auto started = std::chrono::steady_clock::now();
  const NavMeshBuildSettings settings = Checked(input.settings);
  Soup soup = BuildSoup(input, settings);
  // Blocking triangles alone make no mesh, so the bake stops before any tile work.
  if (std::none_of(soup.areas.begin(), soup.areas.end(),
                   [](unsigned char a) { return a != RC_NULL_AREA; })) {
    Log::Warning("NavMesh bake: the input has no walkable triangle (" +
                 std::to_string(input.sources.size()) + " source(s)); nothing baked");
    return nullptr;
  }
  TileBaker baker(input, settings, soup);
  const float tileSize = baker.TileWorldSize();
  // Part tiles round up: 40 m at 16 m per tile makes 3. A soup with no width still gets one tile.
  const int tilesX =
      std::max(1, static_cast<int>(std::ceil((soup.bmax[0] - soup.bmin[0]) / tileSize)));
  const int tilesZ =
      std::max(1, static_cast<int>(std::ceil((soup.bmax[2] - soup.bmin[2]) / tileSize)));
  const int tileBits = Log2Ceil(tilesX * tilesZ);
  if (tileBits > 14) {
    Log::Error("NavMesh bake: " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
               " tiles do not fit polygon references; raise tileSizeCells or cellSize");
    return nullptr;
  }
  // Tile and polygon numbers share 22 bits of a 32-bit reference, as Detour needs at least 10 for
  // its salt. 300 tiles take 9 bits and leave 13, or 8192 polygons per tile; at the limit of 14
  // tile bits, 256 remain.
  const int polyBits = std::min(22 - tileBits, 16);

  std::vector<TileJob> jobs(static_cast<size_t>(tilesX * tilesZ));
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      jobs[static_cast<size_t>(z * tilesX + x)].x = x;
      jobs[static_cast<size_t>(z * tilesX + x)].y = z;
    }
  }
  // First and last tile, both inclusive, that a span touches on one axis, clamped to the grid
  // because the added border can reach past it.
  auto tileRange = [&](float lo, float hi, int axis, int count) {
    float origin = soup.bmin[axis];
    int first = static_cast<int>(std::floor((lo - origin) / tileSize));
    int last = static_cast<int>(std::floor((hi - origin) / tileSize));
    return std::pair{std::clamp(first, 0, count - 1), std::clamp(last, 0, count - 1)};
  };
  const float border = baker.BorderWorldSize();
  for (int t = 0; t < soup.TriangleCount(); ++t) {
    float lo[3], hi[3];
    const int* tri = &soup.tris[static_cast<size_t>(t) * 3];
    rcVcopy(lo, &soup.verts[static_cast<size_t>(tri[0]) * 3]);
    rcVcopy(hi, lo);
    for (int k = 1; k < 3; ++k) {
      rcVmin(lo, &soup.verts[static_cast<size_t>(tri[k]) * 3]);
      rcVmax(hi, &soup.verts[static_cast<size_t>(tri[k]) * 3]);
    }
    // Widening by the border also hands a triangle to neighbours that see it only in their border
    // strip. With 16 m tiles and a 1.25 m border, one from 14 to 15 m widens to 12.75 to 16.25 and
    // goes to tiles 0 and 1.
    auto [x0, x1] = tileRange(lo[0] - border, hi[0] + border, 0, tilesX);
    auto [z0, z1] = tileRange(lo[2] - border, hi[2] + border, 2, tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        jobs[static_cast<size_t>(z * tilesX + x)].triangles.push_back(t);
      }
    }
  }
  for (size_t i = 0; i < input.links.size(); ++i) {
    Vector3 start = input.links[i].start;
    if (!IsFinite(start) || !IsFinite(input.links[i].end)) {
      Log::Warning("NavMesh bake: link " + std::to_string(i) + " has a non-finite end; left out");
      continue;
    }
    // Detour stores a link in the tile where it starts, so only the start picks the tile; the end
    // may lie in another.
    int x = static_cast<int>(std::floor((start.x - soup.bmin[0]) / tileSize));
    int z = static_cast<int>(std::floor((start.z - soup.bmin[2]) / tileSize));
    if (x < 0 || x >= tilesX || z < 0 || z >= tilesZ) {
      Log::Warning("NavMesh bake: link " + std::to_string(i) +
                   " starts outside the mesh; left out");
      continue;
    }
    jobs[static_cast<size_t>(z * tilesX + x)].links.push_back(static_cast<int>(i));
  }

  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one thread, so a job is never shared. Threads that
    // finish early take the next one, which evens out tiles of unequal cost.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      // A tile without triangles has no surface, so it is skipped along with links that start
      // there.
      if (!jobs[i].triangles.empty()) {
        baker.Bake(jobs[i]);
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves one thread.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread does a share of the work itself.
  for (unsigned i = 1; i < threads; ++i) {
    workers.emplace_back(work);
  }
  work();
  // The workers use locals of this function by reference, and the results are read below, so all
  // must finish first.
  for (std::thread& worker : workers) {
    worker.join();
  }

  NavMeshData data;
  data.inputHash = input.Hash();
  // Must be the corner the tile jobs were laid out from, or the tiles would not sit where Detour
  // expects them.
  data.origin = {soup.bmin[0], soup.bmin[1], soup.bmin[2]};
  data.tileWidth = tileSize;
  data.tileHeight = tileSize;
  data.maxTiles = 1 << tileBits;
  data.maxPolysPerTile = 1 << polyBits;
  // Going through the jobs in grid order makes the tile order independent of which thread finished
  // first.
  for (TileJob& job : jobs) {
    if (!job.error.empty()) {
      Log::Warning("NavMesh bake: tile " + std::to_string(job.x) + "," + std::to_string(job.y) +
                   " failed: " + job.error);
    }
    if (job.data.empty()) {
      continue;
    }
    // The tile header's polygon count sits at a fixed place; a tile over the limit is dropped.
    const auto* header = reinterpret_cast<const dtMeshHeader*>(job.data.data());
    // More polygons than polyBits can number would not fit in a reference, so the tile is left out
    // and the others are kept.
    if (header->polyCount > data.maxPolysPerTile) {
      Log::Warning("NavMesh bake: tile " + std::to_string(job.x) + "," + std::to_string(job.y) +
                   " has too many polygons; left out (lower tileSizeCells)");
      continue;
    }
    data.tiles.push_back(std::move(job.data));
  }
  std::string fault;
  std::shared_ptr<NavMesh> mesh = NavMesh::FromData(data, fault);
  if (!mesh) {
    Log::Error("NavMesh bake: the baked tiles do not load: " + fault);
    return nullptr;
  }
  // Runs on the loaded mesh, since Detour connects neighbouring tiles only as they are added.
  // Before that, a surface crossing a seam would look like separate pieces.
  DropIslands(NavMeshAccess::Mesh(*mesh), settings.minIslandArea);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Log::Info("NavMesh bake: " + std::to_string(input.TriangleCount()) + " triangles -> " +
            std::to_string(mesh->TileCount()) + " tiles, " + std::to_string(mesh->PolygonCount()) +
            " polygons in " + std::to_string(seconds) + " s");
  return mesh;
}

}  // namespace engine
