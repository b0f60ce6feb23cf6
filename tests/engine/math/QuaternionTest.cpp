#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QuaternionTest, Smoke) {
  Vector3 f = Quaternion::Euler(0, 30, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 0.5f, 1e-5f);
  EXPECT_NEAR(Quaternion::Euler(-90, 0, 0).EulerAngles().x, 270.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
