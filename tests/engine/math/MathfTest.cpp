/*
 * Checks the scalar helpers, mostly with tables of inputs and hand-worked results: angles that
 * turn the short way, wrapping, bounded steps, tolerant comparison, powers of two and rounding.
 * The SmoothDamp tests run a simulation instead, where each frame starts from the value and
 * velocity the previous one left.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct AngleCase {
  float a, b, expected;
};

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
  // Results lie above -180 and up to +180, so a half turn is +180 in either direction. From 0 to
  // -181 the short way is 179 forwards.
  const AngleCase cases[] = {
      {0, 90, 90},   {90, 0, -90},  {0, 180, 180},  {180, 0, 180},  {10, 350, -20},
      {350, 10, 20}, {0, 540, 180}, {0, -181, 179}, {0, 181, -179}, {720, 0, 0},
      {-45, 45, 90}, {359, 1, 2},   {1, 359, -2},   {0, -180, 180}, {0, 179.5f, 179.5f},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
  }
}

TEST(MathfTest, AngleHelpersGoTheShortWayRound) {
  // From 350 to 10 is a turn of +20. A step of 5 gives 355; a step of 30 covers the gap and
  // returns the target as given, 10 and not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
  // Halfway is 360, the same direction as 0, so the check goes through DeltaAngle instead of
  // comparing the raw numbers.
  EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
  // The result is not wrapped: 350 + 20 = 370.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t clamped: ends at target
}

struct WrapCase {
  float t, length, expected;
};

TEST(MathfTest, RepeatWrapsIntoAHalfOpenRange) {
  // A negative t wraps up from the top, so -1 in a length of 3 gives 2. A zero or negative length
  // gives 0.
  const WrapCase cases[] = {
      {5, 3, 2},
      {-1, 3, 2},
      {3, 3, 0},
      {0, 3, 0},
      {7.5f, 2.5f, 0},
      {370, 360, 10},
      {-370, 360, 350},
      {2, 0, 0},
      {2, -1, 0},
      // Rounding must not return the length itself for a tiny negative t.
      {-1e-7f, 360, 0},
  };
  for (const WrapCase& c : cases) {
    float r = Mathf::Repeat(c.t, c.length);
    EXPECT_NEAR(r, c.expected, 1e-4f) << c.t << " in " << c.length;
    // Without a positive length there is no range to check. For the rest, the tolerance above
    // would let a slightly negative result through, so both bounds are tested exactly.
    if (c.length > 0) {
      EXPECT_LT(r, c.length);
      EXPECT_GE(r, 0.0f);
    }
  }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
  // The pattern repeats after twice the length: with length 2, t = 3 is on the way back at 1, and
  // t = 4 is at 0 again.
  const WrapCase cases[] = {
      {0, 2, 0}, {1, 2, 1}, {2, 2, 2},  {2.5f, 2, 1.5f},       {3, 2, 1},
      {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {10.25f, 0.5f, 0.25f},
  };
  for (const WrapCase& c : cases) {
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-4f) << c.t << " in " << c.length;
  }
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
  // Only 0.5 is left and the step is 3, so the target itself comes back, which is why an exact
  // comparison works.
  EXPECT_EQ(Mathf::MoveTowards(9.5f, 10, 3), 10);
}

TEST(MathfTest, InverseLerpClampsAndHandlesReversedOrEmptyRanges) {
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
  // With the range reversed, (12 - 20) / (10 - 20) = 0.8.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
  // Equal ends would divide by zero, so the expected answer is a plain 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
}

TEST(MathfTest, SmoothDampSettlesOnTargetWithoutOvershoot) {
  float value = 0, velocity = 0, previous = 0;
  for (int frame = 0; frame < 150; ++frame) {  // 3 s at 50 Hz, six smoothing times
    value = Mathf::SmoothDamp(value, 10, velocity, 0.5f, 0.02f);
    ASSERT_LE(value, 10.0f);
    // The value may never fall back, so this catches wobble as well as the overshoot caught above.
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 0.05f);
  EXPECT_NEAR(velocity, 0.0f, 0.5f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
  float value = 0, velocity = 0;
  for (int frame = 0; frame < 50; ++frame) {  // 1 s
    float before = value;
    value = Mathf::SmoothDamp(value, 100, velocity, 0.3f, 0.02f, 2.0f);
    // This is the average speed over one frame, with 5 percent of slack above the limit of 2.
    ASSERT_LE((value - before) / 0.02f, 2.0f * 1.05f);
  }
  // At 2 units per second, one second covers about 2. The lower bound shows that the limit slows
  // the motion without stalling it.
  EXPECT_GT(value, 1.0f);
  EXPECT_LT(value, 2.1f);
}

TEST(MathfTest, ApproximatelyUsesARelativeTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // A purely relative tolerance shrinks to nothing near zero, so an absolute floor has to take
  // over: 1e-7 counts as zero, 1e-5 does not.
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
}

TEST(MathfTest, PowersOfTwo) {
  const std::pair<int, int> next[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1000, 1024}};
  for (auto [v, expected] : next) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(v), expected) << v;
  }
  // Ties go up: 3 is midway between 2 and 4 and gives 4. 90 is 26 from 64 but 38 from 128, so it
  // gives 64.
  const std::pair<int, int> closest[] = {{1, 1}, {3, 4},     {5, 4},  {6, 8},
                                         {7, 8}, {100, 128}, {90, 64}};
  for (auto [v, expected] : closest) {
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(v), expected) << v;
  }
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
  // Zero would pass the usual v & (v - 1) test, so it has to be ruled out separately.
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(-2));
}

TEST(MathfTest, RoundToIntSendsHalvesToEven) {
  // std::round would differ here: it sends 2.5 to 3 and 0.5 to 1.
  const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},   {-2.5f, -2}, {1.5f, 2},
                                         {2.49f, 2}, {-0.6f, -1}, {0.5f, 0},   {-1.5f, -2}};
  for (auto [v, expected] : cases) {
    EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

}  // namespace
}  // namespace engine
