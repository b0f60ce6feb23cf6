// A local pose of one animated transform: position in the parent's frame and rotation. Clips
// produce offsets from a rest pose in this form (identity: no change); blending is linear for
// positions and spherical for rotations.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct BonePose {
  Vector3 position;
  Quaternion rotation;

  // t clamped to [0, 1]: 0 gives a, 1 gives b.
  static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t)};
  }
  // The pose `offset` makes of `rest`: positions add in the parent's frame, the rotation turns
  // the rest rotation in its own frame.
  static BonePose Apply(const BonePose& rest, const BonePose& offset) {
    return {rest.position + offset.position, rest.rotation * offset.rotation};
  }
  // The offset that turns `rest` into `pose` (Apply's inverse).
  static BonePose OffsetOf(const BonePose& rest, const BonePose& pose) {
    return {pose.position - rest.position, Quaternion::Inverse(rest.rotation) * pose.rotation};
  }
};

}  // namespace engine
