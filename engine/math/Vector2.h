// A 2D vector of floats: screen and UI positions in pixels, planar directions.
// operator== is exact; ApproxEqual compares within a tolerance. Normalising a vector shorter
// than Mathf::EPSILON gives zero.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Divides without testing s, so callers rule out zero first, as Normalized does with its length
  // test.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
  // The compound operators go through the binary ones, so a change to the arithmetic there reaches
  // both forms.
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(SqrLength()); }
  // Skips the square root, which is enough for comparing lengths, as ClampLength does.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float length = Length();
    return length > Mathf::EPSILON ? *this / length : Vector2{};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // A t outside [0, 1] extrapolates: from (0, 0) to (10, 0), 1.5 gives (15, 0), where Lerp stops
  // at (10, 0).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // v shortened to maxLength when longer; direction kept.
  static Vector2 ClampLength(Vector2 v, float maxLength) {
    // Both sides are squared, so the root is taken just when v is too long: (6, 8) with maxLength
    // 5 compares 100 to 25 and becomes (3, 4).
    return v.SqrLength() > maxLength * maxLength ? v.Normalized() * maxLength : v;
  }
  // Multiplies axis by axis, unlike Dot, which sums the products: (2, 3) and (4, 5) give (8, 15).
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static bool ApproxEqual(Vector2 a, Vector2 b, float eps = Mathf::EPSILON) {
    // Each axis is checked on its own, so the distance between two equal vectors can slightly
    // exceed eps.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
  }

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }
};

}  // namespace engine
