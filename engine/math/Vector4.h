// A 4D vector of floats: homogeneous points (w = 1) and directions (w = 0), shader parameters.
// operator== is exact; ApproxEqual compares within a tolerance.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  static constexpr Vector4 From(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
  constexpr Vector3 Xyz() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  // Divides without testing s, so a zero divisor gives infinities or NaN; Normalized checks the
  // length before it gets here.
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
  constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
  constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
  constexpr Vector4& operator*=(float s) { return *this = *this * s; }
  constexpr Vector4& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector4&) const = default;

  float Length() const { return std::sqrt(SqrLength()); }
  constexpr float SqrLength() const { return Dot(*this, *this); }
  // Counts w in the length as well: {0, 3, 0, 4} has length 5 and becomes {0, 0.6, 0, 0.8}. A
  // length of EPSILON or less yields the zero vector, so callers must not count on a unit result.
  Vector4 Normalized() const {
    float length = Length();
    return length > Mathf::EPSILON ? *this / length : Vector4{};
  }

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Extrapolates when t lies outside 0..1: from x = 2 to x = 6 with t = 1.5 gives 8, where Lerp
  // would stop at 6.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Tests the components one by one, not the distance between the vectors; a difference equal to
  // eps passes and a NaN component fails.
  static bool ApproxEqual(Vector4 a, Vector4 b, float eps = Mathf::EPSILON) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
  }

  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }
};

}  // namespace engine
