/*
 * Checks how a keyed curve is evaluated: smooth segments between keys, held values outside them,
 * steps from infinite tangents, and keys kept in time order. The curves are built from keys of
 * time, value, incoming slope and outgoing slope, then sampled against hand-worked values.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearAndConstantFactories) {
  AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
  const std::pair<float, float> samples[] = {{0, 10}, {1, 10}, {1.5f, 12.5f},
                                             {2, 15}, {3, 20}, {9, 20}};
  for (auto [t, v] : samples) {
    EXPECT_NEAR(line.Evaluate(t), v, 1e-4f) << t;
  }
  AnimationCurve flat = AnimationCurve::Constant(0, 1, 0.25f);
  for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 2.0f}) {
    EXPECT_FLOAT_EQ(flat.Evaluate(t), 0.25f) << t;
  }
}

TEST(AnimationCurveTest, FlatTangentsGiveAnEaseInOut) {
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  // With both end slopes zero the segment is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 =
  // 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-6f);
}

TEST(AnimationCurveTest, SegmentsPassThroughKeysWithTheirTangents) {
  // A segment wider than 1 in time checks that tangents are scaled by the span.
  AnimationCurve c({{2, 1, 0, 4}, {4, 3, -1, 0}, {5, 0, 0, 0}});
  EXPECT_NEAR(c.Evaluate(2), 1, 1e-5f);
  EXPECT_NEAR(c.Evaluate(4), 3, 1e-5f);
  const float h = 1e-3f;
  // The segment spans 2 in time, so a tangent used without that factor would show a slope of 2
  // here instead of 4.
  EXPECT_NEAR((c.Evaluate(2 + h) - c.Evaluate(2)) / h, 4.0f, 0.02f);
  EXPECT_NEAR((c.Evaluate(4) - c.Evaluate(4 - h)) / h, -1.0f, 0.02f);
  // Continuous across the key at t = 4.
  EXPECT_NEAR(c.Evaluate(4 + 1e-4f), 3, 1e-3f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
  // An infinite tangent holds the left key's value for the whole segment; 5 appears only once t
  // reaches the right key.
  EXPECT_EQ(step.Evaluate(0.5f), 1);
  EXPECT_EQ(step.Evaluate(0.999f), 1);
  EXPECT_EQ(step.Evaluate(1.0f), 5);
}

TEST(AnimationCurveTest, KeysStaySortedAsTheyAreAdded) {
  AnimationCurve c;
  EXPECT_EQ(c.Evaluate(3), 0);
  // AddKey returns the index where the key landed: 5 goes in at 0, then 1 goes before it at 0,
  // then 3 goes between them at 1.
  EXPECT_EQ(c.AddKey(5, 50), 0);
  EXPECT_EQ(c.Evaluate(0), 50);  // one key: its value everywhere
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(3, 30), 1);
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[2].time, 5);
  EXPECT_NEAR(c.Evaluate(3), 30, 1e-5f);
  // NaN fails every ordered comparison, so a key search needs a defined outcome for it: the first
  // key's value.
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10);
}

}  // namespace
}  // namespace engine
