/*
 * Builds transform and projection matrices, inverts them and compares them. The builders start
 * from an all-zero matrix and write just the entries that differ from zero, so the bottom row has
 * to be set explicitly: a 1 in its last column keeps w at 1, while the perspective matrix puts
 * view depth there instead.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // The columns are the rotated, scaled local axes; rotating the axes reuses the one
  // quaternion-times-vector rule instead of a second copy of the rotation matrix.
  Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                     rotation * Vector3::Forward() * scale.z};
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r(0, c) = axes[c].x;
    r(1, c) = axes[c].y;
    r(2, c) = axes[c].z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
  float f = 1.0f / std::tan(fovYDegrees * Mathf::DEG2RAD * 0.5f);
  Matrix4x4 r;
  // At 90 degrees f is 1, so a point at height 1 and depth 1 lands on the top edge. Dividing by
  // aspect widens the horizontal view to match.
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 this row gives 2z - 3: depth 1 becomes -1 with w 1, depth 3 becomes 3
  // with w 3. Equal near and far would divide by zero.
  r(2, 2) = (far + near) / (far - near);
  r(2, 3) = -2.0f * far * near / (far - near);
  r(3, 2) = 1.0f;  // clip w is the view depth along +Z
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near,
                           float far) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (far - near);
  // The offset centres the range: left 0 and right 800 give x / 400 - 1, so 0 maps to -1 and 800
  // to 1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(far + near) / (far - near);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) {
  // Cofactors from the 2x2 minors of the top two rows (s) and the bottom two rows (c),
  // in double so that near-singular transforms keep their precision.
  auto a = [&m](int row, int column) { return static_cast<double>(m(row, column)); };
  auto minor = [&a](int r0, int r1, int c0, int c1) {
    return a(r0, c0) * a(r1, c1) - a(r1, c0) * a(r0, c1);
  };
  double s0 = minor(0, 1, 0, 1), s1 = minor(0, 1, 0, 2), s2 = minor(0, 1, 0, 3);
  double s3 = minor(0, 1, 1, 2), s4 = minor(0, 1, 1, 3), s5 = minor(0, 1, 2, 3);
  double c0 = minor(2, 3, 0, 1), c1 = minor(2, 3, 0, 2), c2 = minor(2, 3, 0, 3);
  double c3 = minor(2, 3, 1, 2), c4 = minor(2, 3, 1, 3), c5 = minor(2, 3, 2, 3);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Just an exact zero or a non-finite determinant is rejected; a tiny one still yields an
  // inverse, with large entries.
  if (det == 0.0 || !std::isfinite(det)) {
    return Matrix4x4{};
  }
  // These are the cofactors already transposed, so no swap of row and column follows. The first
  // two columns use the bottom minors c, the last two the top minors s.
  double inv[4][4] = {
      {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
       a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
      {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
       -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
      {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
       a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
      {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
       -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
  };
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      r(row, column) = static_cast<float>(inv[row][column] / det);
    }
  }
  return r;
}

bool Matrix4x4::ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance is absolute per entry, so large translations are held to the same eps as
    // rotation terms.
    if (std::fabs(a.m[i] - b.m[i]) > eps) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
