// Static geometry merged into one mesh (and one collision mesh): the city draws a few large
// meshes instead of thousands of small ones. Parts are copies of existing meshes placed by a
// position, rotation and scale; normals follow the rotation and the inverse of the scale.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Mesh.h"

namespace content {

class MeshBatch {
 public:
  void Add(const engine::Mesh& mesh, engine::Vector3 position,
           engine::Quaternion rotation = engine::Quaternion::Identity(),
           engine::Vector3 scale = engine::Vector3::One());
  // A box of `size` centred at `center`, turned by `yawDegrees` about Y.
  void AddBox(engine::Vector3 center, engine::Vector3 size, float yawDegrees = 0);

  bool Empty() const { return indices_.empty(); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

  std::shared_ptr<engine::Mesh> BuildMesh(std::string name) const;
  std::shared_ptr<engine::CollisionMesh> BuildCollisionMesh() const;

 private:
  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector3> normals_;
  std::vector<engine::Vector2> uvs_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace content
