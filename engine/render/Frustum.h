// The view volume of a camera as planes facing inwards: left, right, bottom, top, near, and a
// far plane at a distance along the view direction given per test (so per-layer cull
// distances share one frustum). Boxes touching a plane count as inside.
#pragma once

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Frustum {
  struct Plane {
    Vector3 normal;  // not unit: distances are scaled alike, signs are what count
    float d = 0;
    float Distance(Vector3 p) const { return Vector3::Dot(normal, p) + d; }
  };

  // From a GL view-projection matrix and the camera's world position and forward.
  static Frustum FromViewProjection(const Matrix4x4& viewProjection, Vector3 position,
                                    Vector3 forward);

  // False when the box lies wholly outside some plane, or wholly beyond `farDistance`.
  bool Intersects(const Bounds& box, float farDistance) const;

  std::array<Plane, 5> sides;
  Vector3 position;
  Vector3 forward;
};

}  // namespace engine
