/*
 * Validates incoming geometry, fills in whatever the caller left out, and only then moves it into
 * the mesh. The checks come first because FlatNormals indexes the vertices without a bounds test
 * of its own.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<Vector3> FlatNormals(const std::vector<Vector3>& vertices,
                                 const std::vector<std::uint32_t>& indices) {
  std::vector<Vector3> normals(vertices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // Left unnormalised on purpose of weighting: the length is twice the triangle's area, so
    // larger triangles pull harder on a shared vertex, whose normal comes out as a blend.
    Vector3 n = Vector3::Cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) {
      normals[indices[i + k]] += n;
    }
  }
  for (Vector3& n : normals) {
    n = n.Normalized();
  }
  return normals;
}

}  // namespace

void Mesh::SetData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                   std::vector<Vector2> uvs, std::vector<std::uint32_t> indices) {
  // Refused data counts as a change too, because refusing also discards the earlier geometry.
  ++version_;
  auto refuse = [&](const std::string& why) {
    Log::Error("Mesh \"" + name_ + "\": " + why + ", left empty");
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = {};
  };
  if (!normals.empty() && normals.size() != vertices.size()) {
    return refuse("normal count differs from vertex count");
  }
  if (!uvs.empty() && uvs.size() != vertices.size()) {
    return refuse("uv count differs from vertex count");
  }
  if (indices.size() % 3 != 0) {
    return refuse("index count is not a multiple of 3");
  }
  for (std::uint32_t index : indices) {
    if (index >= vertices.size()) {
      return refuse("index " + std::to_string(index) + " past the vertices");
    }
  }
  if (normals.empty()) {
    normals = FlatNormals(vertices, indices);
  }
  if (uvs.empty()) {
    uvs.resize(vertices.size());
  }
  bounds_ = {};
  if (!vertices.empty()) {
    // Starts from a real vertex, not from zero: x values between 5 and 7 must give a box from 5 to
    // 7, not from 0 to 7.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
}

}  // namespace engine
