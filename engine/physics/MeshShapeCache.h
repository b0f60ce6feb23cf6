// Private to engine/physics: one Bullet triangle tree per collision mesh, shared by every mesh
// collider that uses the mesh (a city repeats its pieces) and freed with the last of them.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/CollisionMesh.h"

namespace engine::physics_internal {

struct MeshShape {
  std::shared_ptr<const CollisionMesh> source;  // keeps the vertices Bullet reads alive
  std::vector<int> indices;                     // the valid triangles only
  btTriangleIndexVertexArray triangles;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
};

class MeshShapeCache {
 public:
  // Null (and a log line naming `where`) when the mesh has no valid triangle.
  std::shared_ptr<MeshShape> Get(const std::shared_ptr<const CollisionMesh>& mesh,
                                 const std::string& where);

 private:
  std::unordered_map<const CollisionMesh*, std::weak_ptr<MeshShape>> shapes_;
};

}  // namespace engine::physics_internal
