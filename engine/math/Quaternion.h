// A rotation as a unit quaternion in the world frame (left-handed, Y up, Z forward).
// A positive angle about an axis turns clockwise looking along it: positive yaw turns forward
// toward +X, positive pitch turns it down. Euler angles are degrees applied Z (roll), then X
// (pitch), then Y (yaw), and read back each in [0, 360). a * b rotates by b first, then a.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Rotation from Euler degrees: Euler(e) == Y(e.y) * X(e.x) * Z(e.z).
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  // Euler degrees of this rotation, each in [0, 360). Pitch comes back in [0, 90] or
  // [270, 360); at pitch +-90 the roll reads 0 and the yaw carries the whole turn.
  Vector3 EulerAngles() const;

  // A turn of `degrees` about `axis` (need not be unit); identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  // Identity for a zero forward; when up is parallel to forward, the shortest turn from the
  // world forward is used instead.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest turn taking direction a onto direction b.
  static Quaternion FromToRotation(Vector3 a, Vector3 b);

  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // v rotated by this rotation.
  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Exact component comparison; q and -q are the same rotation but compare unequal here.
  constexpr bool operator==(const Quaternion&) const = default;
  // Same rotation within eps per component, treating q and -q as equal.
  static bool ApproxEqual(Quaternion a, Quaternion b, float eps = Mathf::EPSILON);

  static Quaternion Inverse(Quaternion q);
  // Unit length; identity for a zero quaternion.
  Quaternion Normalized() const;
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Size in degrees (0..180) of the turn between the two rotations.
  static float Angle(Quaternion a, Quaternion b);

  // Normalised linear blend along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Constant-speed blend along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegrees, never past it.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

}  // namespace engine
