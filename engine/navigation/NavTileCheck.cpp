/*
 * Decides whether one serialized Detour tile is consistent enough to be loaded, working on aligned
 * copies and never changing the input. The checks run in a fixed order because each leans on the
 * ones before: the header's counts are bounded first, then the total size is compared with those
 * counts, and only then are the sections copied out and their indices followed. Polygons come
 * before the symmetry test, which uses neighbour numbers as array indices. The first failure ends
 * the check and leaves its message in the caller's string.
 */
#include "engine/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace engine::navigation_internal {

namespace {

// Far beyond any tile the bake makes; keeps every size product inside an int.
constexpr int MAX_COUNT = 1 << 20;
constexpr int MAX_TILE_COORD = 1 << 20;

// Rounds up to a multiple of 4, as Detour pads its sections: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t size) {
  return (size + 3) & ~size_t{3};
}

// Coordinates past this would overflow Detour's squared distances into infinities.
constexpr float MAX_COORD = 1e6f;

bool Finite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // NaN needs the isfinite test, because it compares false with everything and would pass the
    // magnitude test alone.
    if (!std::isfinite(values[i]) || std::fabs(values[i]) > MAX_COORD) {
      return false;
    }
  }
  return true;
}

// Reads a section of `count` records; copying keeps every read aligned whatever the buffer.
template <class T>
std::vector<T> Section(const uint8_t* base, size_t& offset, int count) {
  std::vector<T> out(static_cast<size_t>(count));
  if (count > 0) {
    std::memcpy(out.data(), base + offset, sizeof(T) * out.size());
  }
  // The offset is the caller's and moves past the padding too, so sections must be read in the
  // order they are laid out.
  offset += Align4(sizeof(T) * static_cast<size_t>(count));
  return out;
}

bool Fail(std::string& fault, const char* what) {
  fault = what;
  return false;
}

bool CheckHeader(const dtMeshHeader& h, int maxPolys, std::string& fault) {
  if (h.magic != DT_NAVMESH_MAGIC) {
    return Fail(fault, "tile has a wrong magic number");
  }
  if (h.version != DT_NAVMESH_VERSION) {
    return Fail(fault, "tile has a wrong Detour version");
  }
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase}) {
    // A negative count would turn into a huge size_t in the size sums and allocations that follow.
    if (count < 0 || count > MAX_COUNT) {
      return Fail(fault, "tile has a count out of range");
    }
  }
  if (h.polyCount > maxPolys) {
    return Fail(fault, "tile has more polygons than the mesh allows");
  }
  if (h.x < -MAX_TILE_COORD || h.x > MAX_TILE_COORD || h.y < -MAX_TILE_COORD ||
      h.y > MAX_TILE_COORD || h.layer < 0 || h.layer > 255) {
    return Fail(fault, "tile has a grid position out of range");
  }
  float values[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0],
                    h.bmin[1],        h.bmin[2],        h.bmax[0],       h.bmax[1],
                    h.bmax[2],        h.bvQuantFactor};
  if (!Finite(values, std::size(values))) {
    return Fail(fault, "tile has a value out of range in its header");
  }
  // The values are known to be finite by now, so these comparisons cannot be slipped past by a
  // NaN. A flat tile, with equal minimum and maximum, is accepted.
  for (int axis = 0; axis < 3; ++axis) {
    if (h.bmin[axis] > h.bmax[axis]) {
      return Fail(fault, "tile has inverted bounds");
    }
    // Detour quantises query boxes to 16 bits with this factor.
    if (h.bvNodeCount > 0 &&
        (h.bvQuantFactor <= 0.0f || h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) > 65535.0f)) {
      return Fail(fault, "tile has a bounding-volume scale out of range");
    }
  }
  // The layout the bake makes: ground polygons first, then one polygon per off-mesh link.
  if (h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase ||
      h.detailMeshCount != h.offMeshBase) {
    return Fail(fault, "tile has inconsistent polygon counts");
  }
  return true;
}

// The bake links neighbours both ways; a one-way link lets Detour's walks step into a polygon
// they cannot step back out of, which the ray cast and the path search do not expect.
bool InternalLinksSymmetric(const std::vector<dtPoly>& polys, int groundCount) {
  // Neighbours are stored as index + 1, with 0 for none, so polygon 4 appears as 5 in its
  // neighbour's list. Entries with DT_EXT_LINK describe a tile border instead and are not
  // compared.
  auto names = [](const dtPoly& p, int index) {
    for (int j = 0; j < p.vertCount; ++j) {
      if (!(p.neis[j] & DT_EXT_LINK) && p.neis[j] == index + 1) {
        return true;
      }
    }
    return false;
  };
  for (int i = 0; i < groundCount; ++i) {
    const dtPoly& p = polys[static_cast<size_t>(i)];
    for (int j = 0; j < p.vertCount; ++j) {
      unsigned short nei = p.neis[j];
      // Indexing with nei - 1 is only valid because the caller has already checked each neighbour
      // number against the ground polygon count.
      if (nei != 0 && !(nei & DT_EXT_LINK) && !names(polys[nei - 1u], i)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool CheckDetourTile(std::span<const uint8_t> bytes, int maxPolys, std::string& fault) {
  if (bytes.size() < sizeof(dtMeshHeader)) {
    return Fail(fault, "tile is shorter than its header");
  }
  // Copied into a local because the byte buffer need not be aligned for the header's fields.
  dtMeshHeader h;
  std::memcpy(&h, bytes.data(), sizeof(h));
  if (!CheckHeader(h, maxPolys, fault)) {
    return false;
  }
  auto n = [](int count) { return static_cast<size_t>(count); };
  // Adds up the sections in Detour's layout, each padded on its own. With 5 vertices, for example,
  // the vertex section takes 5 * 3 * 4 = 60 bytes. A new section must be added both here and in
  // the reads below.
  size_t expected = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
                    Align4(sizeof(dtPoly) * n(h.polyCount)) +
                    Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
                    Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
                    Align4(sizeof(float) * 3 * n(h.detailVertCount)) +
                    Align4(4 * n(h.detailTriCount)) + Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
                    Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
  // Requires an exact match, not just enough bytes: this is what keeps the unchecked copies in
  // Section inside the buffer.
  if (bytes.size() != expected) {
    return Fail(fault, "tile size does not match its counts");
  }

  const uint8_t* base = bytes.data();
  size_t offset = Align4(sizeof(dtMeshHeader));
  auto verts = Section<float>(base, offset, h.vertCount * 3);
  auto polys = Section<dtPoly>(base, offset, h.polyCount);
  offset += Align4(sizeof(dtLink) * n(h.maxLinkCount));  // rebuilt by Detour when added
  auto details = Section<dtPolyDetail>(base, offset, h.detailMeshCount);
  auto detailVerts = Section<float>(base, offset, h.detailVertCount * 3);
  auto detailTris = Section<uint8_t>(base, offset, h.detailTriCount * 4);
  auto nodes = Section<dtBVNode>(base, offset, h.bvNodeCount);
  auto links = Section<dtOffMeshConnection>(base, offset, h.offMeshConCount);

  if (!Finite(verts.data(), verts.size()) || !Finite(detailVerts.data(), detailVerts.size())) {
    return Fail(fault, "tile has a vertex out of range");
  }
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[n(i)];
    bool offMesh = i >= h.offMeshBase;
    unsigned char type = p.getType();
    // The kind must agree with the position: indices below offMeshBase are ground, the rest are
    // off-mesh links.
    if (type != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND)) {
      return Fail(fault, "tile has a polygon of the wrong kind");
    }
    // Also protects the loop below, since verts and neis hold DT_VERTS_PER_POLYGON entries while
    // vertCount is a byte that could claim more.
    if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)) {
      return Fail(fault, "tile has a polygon with a bad corner count");
    }
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) {
        return Fail(fault, "tile has a polygon corner past its vertices");
      }
      unsigned short nei = p.neis[j];
      if (offMesh && nei != 0) {
        return Fail(fault, "tile has an off-mesh link with neighbours");
      }
      // With DT_EXT_LINK set, the low byte is a side of the tile rather than a polygon number, so
      // it gets its own range test and skips the index tests.
      if (nei & DT_EXT_LINK) {
        if ((nei & 0xff) > 7 && (nei & 0xff) != 0xff) {
          return Fail(fault, "tile has a bad border direction");
        }
      } else if (nei != 0 && nei - 1 >= h.offMeshBase) {
        return Fail(fault, "tile has a neighbour past its polygons");
      } else if (nei != 0 && nei - 1 == i) {
        // Detour's ray cast would walk from the polygon into itself for ever.
        return Fail(fault, "tile has a polygon that is its own neighbour");
      }
    }
    // Only ground polygons have detail records; an off-mesh index would run past the end of the
    // details array.
    if (offMesh) {
      continue;
    }
    const dtPolyDetail& d = details[n(i)];
    // Detour takes the nearest detail edge on faith, so every polygon needs a triangle.
    if (d.triCount == 0) {
      return Fail(fault, "tile has a polygon without detail triangles");
    }
    // The bases are widened before adding, so with a 64-bit size_t a base near the 32-bit limit
    // cannot wrap round to a small sum.
    if (size_t{d.vertBase} + d.vertCount > n(h.detailVertCount) ||
        size_t{d.triBase} + d.triCount > n(h.detailTriCount)) {
      return Fail(fault, "tile has a detail mesh past its arrays");
    }
    // One outline edge among all the polygon's triangles is enough. The mask 0x15 is binary
    // 010101, the low bit of each of the three edge pairs.
    bool boundary = false;
    for (int t = 0; t < d.triCount; ++t) {
      const uint8_t* tri = &detailTris[(size_t{d.triBase} + n(t)) * 4];
      for (int k = 0; k < 3; ++k) {
        // Numbers below the polygon's corner count mean its own corners, and higher ones its
        // detail vertices. With 4 corners and 2 detail vertices, 0 to 5 are valid and 6 is
        // refused.
        if (tri[k] >= p.vertCount + d.vertCount) {
          return Fail(fault, "tile has a detail triangle past its vertices");
        }
      }
      // Edge flags, two bits per edge; Detour needs some edge on the outline to clamp to.
      boundary |= (tri[3] & 0x15) != 0;
    }
    if (!boundary) {
      return Fail(fault, "tile has a polygon without outline edges");
    }
  }
  if (!InternalLinksSymmetric(polys, h.offMeshBase)) {
    return Fail(fault, "tile has a one-way link between polygons");
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const dtBVNode& node = nodes[n(i)];
    // A node with i >= 0 is a leaf naming a ground polygon; a negative i is how far to jump when
    // its box is missed. Node 2 with i = -3 jumps to 5, which is allowed with 5 nodes because it
    // ends the walk. The 64-bit subtraction keeps the most negative int from overflowing.
    if (node.i >= 0 ? node.i >= h.offMeshBase : i - static_cast<int64_t>(node.i) > h.bvNodeCount) {
      return Fail(fault, "tile has a bounding-volume node out of range");
    }
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection& link = links[n(i)];
    // Links and their polygons run in parallel: with 10 ground polygons, link 2 must name polygon
    // 12.
    if (link.poly != h.offMeshBase + i) {
      return Fail(fault, "tile has an off-mesh link on the wrong polygon");
    }
    // The six floats are the link's two end points. The radius needs its own isfinite test, as NaN
    // would pass both range comparisons.
    if (!Finite(link.pos, 6) || !std::isfinite(link.rad) || link.rad < 0 || link.rad > 1000) {
      return Fail(fault, "tile has an off-mesh link with bad values");
    }
  }
  return true;
}

}  // namespace engine::navigation_internal
