// Static geometry merged into one mesh (and one collision mesh): the city draws a few large
// meshes instead of thousands of small ones. Parts are copies of existing meshes placed by a
// position, rotation and scale; normals follow the rotation and the inverse of the scale.
// Boxes are laid out for tiling textures in metres: a side's u runs along it from its left
// corner and v up from the box's bottom, a top's or bottom's (u, v) is its world (x, z).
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
  enum Faces : unsigned { SIDES = 1, TOP = 2, BOTTOM = 4, ALL = 7 };
  // A box of `size` centred at `center`, turned by `yawDegrees` about Y; only `faces`.
  void AddBox(engine::Vector3 center, engine::Vector3 size, float yawDegrees = 0,
              unsigned faces = ALL);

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
