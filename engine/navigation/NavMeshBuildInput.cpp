/*
 * Collects boxes and triangle lists as world-space geometry and folds a whole bake input into one
 * 64-bit key. AddBox and AddTriangles append to the same vertex and index arrays of a source,
 * offsetting their indices by the vertices already there, so calls can be mixed freely. Hash then
 * feeds the settings, sources, links and volumes in stored order.
 */
#include "engine/navigation/NavMeshBuildInput.h"

#include <algorithm>

#include "engine/navigation/NavHash.h"

namespace engine {

namespace {
// Bumped whenever the bake would turn the same input into a different mesh.
constexpr uint32_t BAKE_FORMAT_VERSION = 2;
}  // namespace

// A new field that affects the bake must be fed in here too. Otherwise changing it leaves the key
// as it was, and NavMeshCache::LoadOrBake returns the old mesh.
uint64_t NavMeshBuildInput::Hash() const {
  NavHash hash;
  hash.AddValue(BAKE_FORMAT_VERSION);
  const NavMeshBuildSettings& s = settings;
  for (float value : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlopeDegrees, s.cellSize,
                      s.cellHeight, s.minIslandArea}) {
    hash.AddValue(value);
  }
  hash.AddValue(s.tileSizeCells);
  // Counts are widened to 64 bits so the key does not depend on the width of size_t.
  hash.AddValue(static_cast<uint64_t>(sources.size()));
  for (const NavMeshBuildSource& source : sources) {
    hash.AddValue(source.area);
    hash.AddArray(std::span<const Vector3>(source.vertices));
    hash.AddArray(std::span<const uint32_t>(source.indices));
    hash.AddArray(std::span<const NavMeshBuildSolid>(source.solids));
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

std::array<Vector3, 8> NavBoxCorners(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
  std::array<Vector3, 8> corners;
  Vector3 half = size * 0.5f;
  // Each bit of i picks a sign: size (2, 4, 6) around the origin gives (1, -2, 3) for i = 5,
  // before the transform.
  for (int i = 0; i < 8; ++i) {
    Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                  (i & 4) ? half.z : -half.z};
    corners[static_cast<size_t>(i)] = toWorld.MultiplyPoint3x4(center + local);
  }
  return corners;
}

void NavMeshBuildSource::AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
  // Rows are the -x, +x, -y, +y, -z and +z faces. Neighbours in a row differ in one index bit, so
  // each row walks the edge of its quad without crossing it.
  static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const std::array<Vector3, 8> corners = NavBoxCorners(toWorld, center, size);
  NavMeshBuildSolid& solid = solids.emplace_back();
  solid.footprint = {corners[0], corners[1], corners[5], corners[4]};
  solid.minY = solid.maxY = corners[0].y;
  // All eight corners count, because a rotating or flipping transform can make any of them the
  // lowest or highest.
  for (Vector3 c : corners) {
    solid.minY = std::min(solid.minY, c.y);
    solid.maxY = std::max(solid.maxY, c.y);
  }
  Vector3 middle;
  for (Vector3 c : corners) {
    middle += c * 0.125f;
  }
  for (const auto& face : FACES) {
    // Corners are repeated for each face, so a box adds 24 vertices and 36 indices.
    auto base = static_cast<uint32_t>(vertices.size());
    Vector3 faceMiddle;
    for (int k : face) {
      vertices.push_back(corners[static_cast<size_t>(k)]);
      faceMiddle += corners[static_cast<size_t>(k)] * 0.25f;
    }
    // Whatever the transform's handedness, each face is wound to point away from the middle.
    const Vector3* q = &vertices[base];
    // With the identity matrix, row 2, 3, 7, 6 starts with edges along +x and +x+z. Their cross
    // product points down while the face lies above the middle, so the dot product is negative and
    // the else branch reverses the winding. A mirroring transform flips that sign.
    bool outward = Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), faceMiddle - middle) >= 0;
    if (outward) {
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
}

void NavMeshBuildSource::AddTriangles(const Matrix4x4& toWorld,
                                      const std::vector<Vector3>& localVertices,
                                      const std::vector<uint32_t>& localIndices) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + localVertices.size());
  for (Vector3 v : localVertices) {
    vertices.push_back(toWorld.MultiplyPoint3x4(v));
  }
  indices.reserve(indices.size() + localIndices.size());
  // Adding base to a bad index could reach a vertex appended by a later call: with 100 vertices
  // present and 3 new ones, local index 5 would become 105.
  for (uint32_t index : localIndices) {
    // Out-of-range indices stay out of range, so the bake still drops (and reports) them.
    indices.push_back(index < localVertices.size() ? base + index : UINT32_MAX);
  }
}

// Counts whole index triples per source, including those with out-of-range indices that the bake
// drops.
int NavMeshBuildInput::TriangleCount() const {
  size_t count = 0;
  for (const NavMeshBuildSource& source : sources) {
    count += source.indices.size() / 3;
  }
  return static_cast<int>(count);
}

}  // namespace engine
