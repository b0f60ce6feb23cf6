/*
 * Collects triangles from many placed shapes in one set of vertex and index arrays. Add copies an
 * existing mesh and AddBox generates quads, both with positions already transformed, so the batch
 * keeps no record of the separate parts. The Build methods copy the arrays out and leave the batch
 * unchanged, so more can be added and built again.
 */
#include "content/parts/MeshBatch.h"

#include <cmath>
#include <utility>

namespace content {

void MeshBatch::Add(const engine::Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                    engine::Vector3 scale) {
  // Taken before any vertex is added: the source indices count from 0 and must be shifted by what
  // the batch already holds.
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& uvs = mesh.Uvs();
  auto inverse = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
  // Dividing by the scale keeps normals at right angles to stretched surfaces. With scale (2, 1,
  // 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalized. A zero axis gives 0
  // instead of infinity.
  const engine::Vector3 normalScale{inverse(scale.x), inverse(scale.y), inverse(scale.z)};
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices_.push_back(position + rotation * engine::Vector3::Scale(vertices[i], scale));
    engine::Vector3 n =
        i < normals.size() ? normals[i] : engine::Vector3::Up();  // flat meshes have none
    normals_.push_back((rotation * engine::Vector3::Scale(n, normalScale)).Normalized());
    uvs_.push_back(i < uvs.size() ? uvs[i] : engine::Vector2{});
  }
  // A mirroring scale turns the winding inside out.
  bool mirrored = scale.x * scale.y * scale.z < 0;
  const auto& indices = mesh.Indices();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    indices_.push_back(first + indices[i]);
    // Swapping the last two corners restores the winding: (0, 1, 2) becomes (0, 2, 1). Two
    // negative axes cancel out and need no swap.
    indices_.push_back(first + indices[mirrored ? i + 2 : i + 1]);
    indices_.push_back(first + indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshBatch::AddBox(engine::Vector3 center, engine::Vector3 size, float yawDegrees,
                       unsigned faces) {
  using engine::Vector3;
  struct Face {
    Vector3 normal, u, v;
    unsigned kind;
  };
  // u x v = -normal: each quad winds clockwise seen from outside.
  static constexpr Face FACES[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, SIDES},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, SIDES},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, SIDES}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, SIDES},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, TOP},    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, BOTTOM},
  };
  const engine::Quaternion turn = engine::Quaternion::Euler(0, yawDegrees, 0);
  const Vector3 half = size * 0.5f;
  for (const Face& f : FACES) {
    if (!(faces & f.kind)) {
      continue;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    // An axis may point the negative way, hence abs. For size (4, 3, 10), the +x side has halves 5
    // and 1.5, so its UVs run from 0 to 10 and 0 to 3.
    const float uHalf = std::abs(Vector3::Dot(f.u, half));
    const float vHalf = std::abs(Vector3::Dot(f.v, half));
    const Vector3 middle = Vector3::Scale(f.normal, half);
    for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
      Vector3 local = middle + f.u * (su * uHalf) + f.v * (sv * vHalf);
      Vector3 world = center + turn * local;
      vertices_.push_back(world);
      normals_.push_back(turn * f.normal);
      // World coordinates let the texture run on unbroken across the tops of neighbouring boxes.
      uvs_.push_back(f.kind == SIDES ? engine::Vector2{(su + 1) * uHalf, (sv + 1) * vHalf}
                                     : engine::Vector2{world.x, world.z});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
      indices_.push_back(first + i);
    }
  }
}

std::shared_ptr<engine::Mesh> MeshBatch::BuildMesh(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetData(vertices_, normals_, uvs_, indices_);
  return mesh;
}

std::shared_ptr<engine::CollisionMesh> MeshBatch::BuildCollisionMesh() const {
  auto mesh = std::make_shared<engine::CollisionMesh>();
  mesh->vertices = vertices_;
  mesh->indices = indices_;
  return mesh;
}

}  // namespace content
