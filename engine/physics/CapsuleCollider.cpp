/*
 * Holds a capsule's measurements, passes accepted changes on through GeometryChanged, and supplies
 * the unscaled values whenever Geometry() is asked.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  GeometryChanged();
}

// A refused axis changes nothing: SetDirection(3) logs and returns before GeometryChanged.
void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '" + Owner().Name() + "': direction " + std::to_string(axis) +
               " refused (0 X, 1 Y, 2 Z); it stays " + std::to_string(direction_));
    return;
  }
  direction_ = axis;
  GeometryChanged();
}

// The height goes out as stored, without being compared to the diameter here.
ColliderGeometry CapsuleCollider::Geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::CAPSULE;
  g.center = center_;
  g.radius = radius_;
  g.height = height_;
  g.direction = direction_;
  return g;
}

}  // namespace engine
