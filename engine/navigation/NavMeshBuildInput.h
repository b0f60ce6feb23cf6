// What a navigation mesh is baked from: triangle soups in world space with an area each,
// off-mesh links, area volumes and the bake settings. Plain data that any code can fill (the
// scene collector does it from marked objects); its hash keys the on-disk cache, so two inputs
// with equal hashes bake the same mesh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.4f;       // metres kept clear of walls and edges
  float agentHeight = 1.8f;       // metres of headroom a surface needs
  float maxClimb = 0.4f;          // metres of step (kerbs) an agent walks up
  float maxSlopeDegrees = 45.0f;  // steeper triangles are never walkable
  float cellSize = 0.25f;         // metres, horizontal voxel size
  float cellHeight = 0.1f;        // metres, vertical voxel size
  int tileSizeCells = 96;         // tile edge in cells
  float minIslandArea = 100.0f;   // m²: smaller separate pieces (courtyards) are dropped
};

// A convex solid among a source's triangles (a box): its footprint (x, z, in winding order)
// between two heights. Triangles only bound a solid's surface; when the source is NOT_WALKABLE
// the bake also carves every surface inside the solid or up to maxClimb under it (the ground a
// building stands on).
struct NavMeshBuildSolid {
  std::array<Vector3, 4> footprint;
  float minY = 0;
  float maxY = 0;
};

// Triangles in world space; `area` is a NavArea index (NOT_WALKABLE blocks without being walked).
struct NavMeshBuildSource {
  std::string name;  // for log lines: the object it came from
  int area = NavArea::WALKABLE;
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;  // three per triangle; out-of-range ones drop the triangle
  std::vector<NavMeshBuildSolid> solids;

  // Adds a closed box (`size` around `center` in the space `toWorld` maps from) whose faces
  // point outward, so its top is a floor and its bottom is not; it is also a solid.
  void AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size);
  // Adds triangles given in the space `toWorld` maps from.
  void AddTriangles(const Matrix4x4& toWorld, const std::vector<Vector3>& localVertices,
                    const std::vector<uint32_t>& localIndices);
};

// A connection between two surface points that agents cross by themselves (crossings, kerbs).
struct NavMeshLinkSource {
  Vector3 start;
  Vector3 end;
  float radius = 0.5f;  // how far (horizontally) an endpoint may lie from the surface
  bool bidirectional = true;
  int area = NavArea::WALKABLE;
};

// Sets `area` on the baked surface inside a prism: a convex footprint (x, z; clockwise or
// counter-clockwise) between two heights.
struct NavMeshAreaVolumeSource {
  std::vector<Vector3> footprint;
  float minY = 0;
  float maxY = 0;
  int area = NavArea::WALKABLE;
};

// The eight corners of a box in the space `toWorld` maps from; index bit 0 is +x, bit 1 +y,
// bit 2 +z.
std::array<Vector3, 8> NavBoxCorners(const Matrix4x4& toWorld, Vector3 center, Vector3 size);

struct NavMeshBuildInput {
  NavMeshBuildSettings settings;
  std::vector<NavMeshBuildSource> sources;
  std::vector<NavMeshLinkSource> links;
  std::vector<NavMeshAreaVolumeSource> volumes;

  // A 64-bit hash of everything above (names excluded) and the bake's format version.
  uint64_t Hash() const;
  int TriangleCount() const;
};

}  // namespace engine
