// Triangle geometry in an object's local space: positions, normals, texture coordinates and
// indices, three per triangle. Front faces wind clockwise seen from outside (the normal is
// Cross(b - a, c - a) in the left-handed frame). Meshes are shared by pointer and treated as
// immutable once built; SetData replaces everything and bumps the version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trackable.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh final : public Trackable {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // Normals and uvs may be empty (flat normals and zero uvs are then used) or one per vertex;
  // any other count, or an index past the vertices, is logged and the mesh left empty.
  void SetData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
               std::vector<Vector2> uvs, std::vector<std::uint32_t> indices);

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& Uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // The local bounding box of the vertices (a zero box at the origin when empty).
  const Bounds& LocalBounds() const { return bounds_; }
  std::uint64_t Version() const { return version_; }

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
