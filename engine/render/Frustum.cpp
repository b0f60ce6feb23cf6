/*
 * Builds inward-facing planes from a view-projection matrix and rejects a box as soon as one plane
 * has it wholly outside.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

namespace {

Frustum::Plane FromRow(Vector4 r) {
  return {{r.x, r.y, r.z}, r.w};
}

// `reach` is how far the box extends along the normal, so only the corner deepest inside is
// tested.
bool Outside(const Frustum::Plane& p, const Bounds& box) {
  const Vector3& e = box.extents;
  float reach =
      std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
  return p.Distance(box.center) + reach < 0;
}

}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4x4& m, Vector3 position, Vector3 forward) {
  Vector4 r0 = m.Row(0), r1 = m.Row(1), r2 = m.Row(2), r3 = m.Row(3);
  Frustum f;
  // GL clip space keeps -w <= x <= w, hence the sums and differences with the w row.
  f.sides = {FromRow(r3 + r0), FromRow(r3 - r0), FromRow(r3 + r1), FromRow(r3 - r1),
             FromRow(r3 + r2)};
  f.position = position;
  f.forward = forward;
  return f;
}

bool Frustum::Intersects(const Bounds& box, float farDistance) const {
  for (const Plane& p : sides) {
    if (Outside(p, box)) {
      return false;
    }
  }
  // The distance to this plane is farDistance minus the depth along forward: 100 - 30 = 70 is
  // inside.
  return !Outside({-forward, Vector3::Dot(forward, position) + farDistance}, box);
}

}  // namespace engine
