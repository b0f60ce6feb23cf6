// A 4x4 float matrix stored column-major (m[column * 4 + row]), the layout GL uploads as is.
// Matrices act on column vectors: (a * b) * v == a * (b * v), so b applies first.
// Projections map the left-handed view space (camera at the origin looking down +Z, Y up)
// to GL clip space: x, y, z in [-w, w] with z = -w at the near plane and +w at the far plane.
#pragma once

#include <array>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  std::array<float, 16> m{};

  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  // Scales, then rotates, then moves: the local-to-parent matrix of a transform.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 position) {
    return TRS(position, Quaternion::Identity(), Vector3::One());
  }
  static Matrix4x4 Rotate(Quaternion rotation) {
    return TRS(Vector3::Zero(), rotation, Vector3::One());
  }
  static Matrix4x4 Scale(Vector3 scale) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
  }
  // Vertical field of view in degrees; near and far are positive distances along +Z.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);

  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr Vector4 Column(int column) const {
    int base = column * 4;
    return {m[base], m[base + 1], m[base + 2], m[base + 3]};
  }
  constexpr Vector4 Row(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  const float* Data() const { return m.data(); }

  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        r(row, c) = Vector4::Dot(Row(row), b.Column(c));
      }
    }
    return r;
  }
  constexpr Vector4 operator*(Vector4 v) const {
    return {Vector4::Dot(Row(0), v), Vector4::Dot(Row(1), v), Vector4::Dot(Row(2), v),
            Vector4::Dot(Row(3), v)};
  }
  // A point through the full matrix, divided by the resulting w (for projections).
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4::From(p, 1.0f);
    return r.Xyz() / r.w;
  }
  // A point through an affine matrix: the bottom row is taken as (0, 0, 0, 1).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return (*this * Vector4::From(p, 1.0f)).Xyz();
  }
  // A direction: rotation and scale only, no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return (*this * Vector4::From(v, 0.0f)).Xyz();
  }

  // The all-zero matrix when m is singular.
  static Matrix4x4 Inverse(const Matrix4x4& m);
  static constexpr Matrix4x4 Transpose(const Matrix4x4& a) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        r(i, j) = a(j, i);
      }
    }
    return r;
  }

  constexpr bool operator==(const Matrix4x4&) const = default;
  static bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = Mathf::EPSILON);
};

}  // namespace engine
