// A box collider: `size` along the object's local axes around `center`, both in local units
// (scaled by the object's world scale per axis).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  CITYDRIVE_COMPONENT(BoxCollider)

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 Size() const { return size_; }
  // Negative components are taken as their absolute value.
  void SetSize(Vector3 size);
  ColliderGeometry Geometry() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

}  // namespace engine
