#include "engine/math/Quaternion.h"

#include <algorithm>

namespace engine {

namespace {

constexpr double DEG2RAD_D = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG_D = 180.0 / 3.14159265358979323846;

// A turn about a unit axis, with the trigonometry in double so that whole turns
// (360, 720) give an exact identity and read back as 0.
Quaternion UnitAxisTurn(double degrees, double ax, double ay, double az) {
  double half = degrees * DEG2RAD_D * 0.5;
  double s = std::sin(half);
  return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
          static_cast<float>(std::cos(half))};
}

// Degrees into [0, 360); readings within a hair of a whole turn become 0 so that float noise
// does not show up as 359.99999.
float WrapDegrees(double degrees) {
  constexpr double SNAP = 1e-4;
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) {
    r += 360.0;
  }
  if (r < SNAP || r > 360.0 - SNAP) {
    return 0.0f;
  }
  return static_cast<float>(r);
}

// The rotation whose matrix has the unit columns right, up, forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  float m00 = r.x, m10 = r.y, m20 = r.z;
  float m01 = u.x, m11 = u.y, m21 = u.z;
  float m02 = f.x, m12 = f.y, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four candidates to stay away from cancellation.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return UnitAxisTurn(yDegrees, 0, 1, 0) * UnitAxisTurn(xDegrees, 1, 0, 0) *
         UnitAxisTurn(zDegrees, 0, 0, 1);
}

Vector3 Quaternion::EulerAngles() const {
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) {
    return {};
  }
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  // The entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  // Within ~0.06 degrees of straight up or down yaw and roll share one axis; float noise
  // would split the turn between them at random, so all of it goes to yaw.
  constexpr double GIMBAL = 1e-3;
  if (cosPitch < GIMBAL) {
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double pitch = m12 < 0.0 ? 90.0 : -90.0;
    return {WrapDegrees(pitch), WrapDegrees(std::atan2(-m20, m00) * RAD2DEG_D), 0.0f};
  }
  return {WrapDegrees(std::atan2(-m12, cosPitch) * RAD2DEG_D),
          WrapDegrees(std::atan2(m02, m22) * RAD2DEG_D),
          WrapDegrees(std::atan2(m10, m11) * RAD2DEG_D)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  double length =
      std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (length < 1e-12) {
    return Identity();
  }
  return UnitAxisTurn(degrees, axis.x / length, axis.y / length, axis.z / length);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) {
    return Identity();
  }
  Vector3 right = Vector3::Cross(up, f);
  if (right.Length() < Mathf::EPSILON) {
    return FromToRotation(Vector3::Forward(), f);
  }
  right = right.Normalized();
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 a, Vector3 b) {
  Vector3 from = a.Normalized();
  Vector3 to = b.Normalized();
  if (from == Vector3::Zero() || to == Vector3::Zero()) {
    return Identity();
  }
  float d = Vector3::Dot(from, to);
  if (d < -0.999999f) {
    // Opposite directions: any axis square to `from` serves; pick one that is not parallel.
    Vector3 axis = Vector3::Cross(from, Vector3::Right());
    if (axis.Length() < 1e-3f) {
      axis = Vector3::Cross(from, Vector3::Up());
    }
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(from, to);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

bool Quaternion::ApproxEqual(Quaternion a, Quaternion b, float eps) {
  auto near = [eps](Quaternion p, Quaternion q) {
    return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps &&
           std::fabs(p.z - q.z) <= eps && std::fabs(p.w - q.w) <= eps;
  };
  return near(a, b) || near(a, {-b.x, -b.y, -b.z, -b.w});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n == 0.0f) {
    return Identity();
  }
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-12f) {
    return Identity();
  }
  return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The relative turn's vector part and scalar part give the half angle without acos,
  // which loses most of its precision near 0.
  Quaternion r = Inverse(a.Normalized()) * b.Normalized();
  float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::RAD2DEG;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.Normalized();
  b = b.Normalized();
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations: sin(theta) vanishes and the linear blend is as exact.
  if (d > 0.9995f) {
    return LerpUnclamped(a, b, t);
  }
  float theta = std::acos(std::min(d, 1.0f));
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w}
      .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) {
    return to;
  }
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
