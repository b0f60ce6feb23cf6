/*
 * Checks the vector helpers for handedness, angles, bounded steps, length limits and projection.
 * Exact comparison is used where a result must be the input or a fixed vector, and Near where
 * rounding comes in.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

TEST(Vector3Test, CrossFollowsTheLeftHandedFrame) {
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  // Swapping the operands flips the result, so the order matters to callers.
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(Vector3Test, AngleIsUnsignedAndPreciseAtBothEnds) {
  struct Case {
    Vector3 a, b;
    float degrees;
  };
  // Near 0 and 180 degrees the cosine barely changes, and a float arccosine would lose the 0.001
  // degree difference. A zero vector gives 0, not NaN.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right(), 90}, {Vector3::Forward(), Vector3::Left(), 90},
      {Vector3::Forward(), Vector3::Back(), 180}, {{1, 0, 0}, {3, 3, 0}, 45},
      {{1, 0, 0}, {1, 0.00001745f, 0}, 0.001f},   {{1, 0, 0}, {-1, 0.00001745f, 0}, 179.999f},
      {Vector3::Zero(), Vector3::Up(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-4f)
        << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b);
  }
}

TEST(Vector3Test, MoveTowardsStopsAtTheTarget) {
  Vector3 target{3, 4, 0};
  // The target is 5 away, so a step of 2 covers two fifths of (3, 4, 0).
  EXPECT_TRUE(Near(Vector3::MoveTowards({}, target, 2), {1.2f, 1.6f, 0}));
  EXPECT_EQ(Vector3::MoveTowards({}, target, 7), target);
  // The distance is zero here, so dividing by it to find a direction would give NaN.
  EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);
}

TEST(Vector3Test, LengthHelpersKeepDirection) {
  // The length is 10, so a limit of 5 halves each component.
  EXPECT_TRUE(Near(Vector3::ClampLength({0, 6, 8}, 5), {0, 3, 4}));
  EXPECT_EQ(Vector3::ClampLength({0, 3, 0}, 5), (Vector3{0, 3, 0}));
  // Very short vectors count as having no direction: 1e-6 gives zero, while 1e-3 is still
  // normalised.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::Zero());
  EXPECT_TRUE(Near((Vector3{0, 0, 1e-3f}).Normalized(), Vector3::Forward()));
}

TEST(Vector3Test, ProjectionSplitsAVectorIntoAlongAndAcross) {
  Vector3 v{2, 3, 4};
  Vector3 n{0, 2, 0};  // not unit on purpose
  // The dot product is 6 and the squared length of n is 4, so the result is 1.5 * n. Leaving out
  // that division would give (0, 12, 0).
  EXPECT_TRUE(Near(Vector3::Project(v, n), {0, 3, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, n), {2, 0, 4}));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
}

}  // namespace
}  // namespace engine
