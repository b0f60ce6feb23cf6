/*
 * Holds the shared mesh, hands it out as MESH geometry, and calls GeometryChanged after each
 * replacement.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  GeometryChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::MESH;
  g.mesh = mesh_;
  return g;
}

}  // namespace engine
