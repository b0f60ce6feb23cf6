/*
 * Checks 4x4 transforms by reaching the same answer another way: quaternion maths for TRS, chained
 * calls for products, the identity for inverses, and known edge points for projections. Points are
 * treated as columns, so the rightmost matrix in a product acts first. The same poses drive the
 * TRS test and the inverse test.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Uneven scales and large angles expose steps done in the wrong order. No scale is zero, because
// the inverse test needs each pose to be invertible.
const Pose POSES[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 30, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, 60, 45}, {2, 0.5f, 3}},
    {{100, -20, 7}, {-80, 170, 200}, {0.1f, 4, 1}},
};

TEST(Matrix4x4Test, TrsAgreesWithQuaternionTimesVector) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}, {-4, 4, -4}};
  for (const Pose& pose : POSES) {
    Quaternion rotation = Quaternion::Euler(pose.euler);
    Matrix4x4 m = Matrix4x4::TRS(pose.position, rotation, pose.scale);
    for (Vector3 p : points) {
      // Scale comes first, along the point's own axes, then rotation, then the move. With uneven
      // scale, rotating first would give a different point.
      Vector3 scaled = Vector3::Scale(p, pose.scale);
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), rotation * scaled + pose.position));
      EXPECT_TRUE(Near(m.MultiplyPoint(p), rotation * scaled + pose.position));
      // A vector is a direction with length, so the position must not be added.
      EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * scaled));
    }
  }
}

TEST(Matrix4x4Test, ProductAppliesTheRightFactorFirst) {
  Matrix4x4 parent = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  Matrix4x4 child = Matrix4x4::TRS({0, 0, 1}, Quaternion::Euler(90, 0, 0), {1, 1, 1});
  Vector3 p{0, 0, 1};
  // The child's forward point: pitched down to (0, -1, 0), moved to (0, -1, 1), then the
  // parent scales to (0, -2, 2), yaws to (2, -2, 0) and moves to (12, -2, 0).
  EXPECT_TRUE(Near((parent * child).MultiplyPoint3x4(p), {12, -2, 0}));
  EXPECT_TRUE(Near((parent * child).MultiplyPoint3x4(p),
                   parent.MultiplyPoint3x4(child.MultiplyPoint3x4(p))));
}

TEST(Matrix4x4Test, InverseRoundTrips) {
  for (const Pose& pose : POSES) {
    Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
    Matrix4x4 inv = Matrix4x4::Inverse(m);
    EXPECT_TRUE(Near(inv * m, Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(Near(m * inv, Matrix4x4::Identity(), 1e-4f));
    Vector3 p{0.3f, -2, 5};
    // The tolerance is looser because a scale of 0.1 magnifies rounding error tenfold on the way
    // back.
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
  }
  // A projection's last row is not (0, 0, 0, 1), so an inverse that handled only affine matrices
  // would fail here.
  Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  EXPECT_TRUE(Near(Matrix4x4::Inverse(projection) * projection, Matrix4x4::Identity(), 1e-4f));
  // A pure rotation inverts to its transpose.
  Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(20, 40, 60));
  EXPECT_TRUE(Near(Matrix4x4::Inverse(r), Matrix4x4::Transpose(r), 1e-5f));
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  // A zero scale on y makes the determinant zero, so there is no inverse and the default matrix is
  // expected instead.
  EXPECT_EQ(Matrix4x4::Inverse(flat), Matrix4x4{});
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumLookingDownPlusZ) {
  const float fov = 60, aspect = 2, near = 0.5f, far = 100;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, near, far);
  // Half the view height at distance 1, tan(30°) or about 0.577; multiplied by a depth it gives
  // the top edge there.
  float halfHeight = std::tan(fov * 0.5f * Mathf::DEG2RAD);
  struct Case {
    Vector3 view;
    Vector3 ndc;
  };
  // The field of view is vertical, and the aspect widens x only. The last case tests both, along
  // with the near plane, at one corner.
  const Case cases[] = {
      {{0, 0, near}, {0, 0, -1}},
      {{0, 0, far}, {0, 0, 1}},
      {{0, 10 * halfHeight, 10}, {0, 1, 0}},
      {{-10 * halfHeight * aspect, 0, 10}, {-1, 0, 0}},
      {{near * halfHeight * aspect, -near * halfHeight, near}, {1, -1, -1}},
  };
  for (const Case& c : cases) {
    // MultiplyPoint has to divide by w here, or the edge at depth 10 would not come out at 1.
    Vector3 ndc = p.MultiplyPoint(c.view);
    EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << ::testing::PrintToString(c.view);
    EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << ::testing::PrintToString(c.view);
    // A zero in the table means depth is not checked. Depth is not linear: at 10 it is about 0.91
    // with these planes, not 0.
    if (c.ndc.z != 0) {
      EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << ::testing::PrintToString(c.view);
    }
  }
  // Behind the camera the clip w is negative, so GL clips it.
  EXPECT_LT((p * Vector4{0, 0, -1, 1}).w, 0.0f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheClipCube) {
  Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 1}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 11}), {1, 1, 1}));
  // Depth 6 is midway from 1 to 11, hence 0. A height of 150 is a quarter of 600, so y is -1 + 2 *
  // 0.25 = -0.5.
  EXPECT_TRUE(Near(o.MultiplyPoint({400, 150, 6}), {0, -0.5f, 0}));
}

TEST(Matrix4x4Test, StorageIsColumnMajorForUpload) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Column 3 starts at index 3 * 4 = 12, so the translation sits in elements 12 to 14. Access by
  // call takes the row first.
  EXPECT_EQ(t.Data()[12], 1);
  EXPECT_EQ(t.Data()[13], 2);
  EXPECT_EQ(t.Data()[14], 3);
  EXPECT_EQ(t(0, 3), 1);
}

}  // namespace
}  // namespace engine
