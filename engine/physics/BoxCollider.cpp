/*
 * Each setter stores the box's local centre or size before calling GeometryChanged, and Geometry()
 * packs the stored values into a BOX description.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::BOX;
  g.center = center_;
  g.size = size_;
  return g;
}

}  // namespace engine
