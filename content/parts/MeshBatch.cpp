#include "content/parts/MeshBatch.h"

#include "engine/render/MeshFactory.h"

namespace content {

void MeshBatch::Add(const engine::Mesh& mesh, engine::Vector3 position, engine::Quaternion rotation,
                    engine::Vector3 scale) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& uvs = mesh.Uvs();
  auto inverse = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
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
    indices_.push_back(first + indices[mirrored ? i + 2 : i + 1]);
    indices_.push_back(first + indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshBatch::AddBox(engine::Vector3 center, engine::Vector3 size, float yawDegrees) {
  static const std::shared_ptr<engine::Mesh> unit =
      engine::MeshFactory::Shared(engine::PrimitiveShape::BOX);
  Add(*unit, center, engine::Quaternion::Euler(0, yawDegrees, 0), size);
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
