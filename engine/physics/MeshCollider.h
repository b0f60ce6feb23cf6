// A collider made of triangles (the city's static surfaces), scaled by the object's world scale.
// Meant for static geometry and kinematic bodies: under a dynamic body it follows the body but
// adds no mass. A collider without a mesh (or with no valid triangle) takes no part in contacts.
#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  CITYDRIVE_COMPONENT(MeshCollider)

  const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  ColliderGeometry Geometry() const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
