/*
 * Stores a sphere's centre and radius in local units and copies them into a ColliderGeometry on
 * request; both setters finish with GeometryChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::SPHERE;
  g.center = center_;
  g.radius = radius_;
  return g;
}

}  // namespace engine
