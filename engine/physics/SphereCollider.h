// A sphere collider around `center`. The radius is in local units: the world radius is it times
// the largest axis of the object's world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  CITYDRIVE_COMPONENT(SphereCollider)

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  float Radius() const { return radius_; }
  // Negative radii are taken as their absolute value.
  void SetRadius(float radius);
  ColliderGeometry Geometry() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
