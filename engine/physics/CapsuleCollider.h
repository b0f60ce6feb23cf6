// A capsule collider: a cylinder with hemispherical ends along one local axis (`direction`
// 0 X, 1 Y, 2 Z), `height` end to end (never less than the diameter). Radius scales by the
// larger of the two other axes of the world scale, height by the capsule axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  CITYDRIVE_COMPONENT(CapsuleCollider)

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // Values outside 0-2 are refused with a log line.
  void SetDirection(int axis);
  ColliderGeometry Geometry() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
