/*
 * Checks that a gradient reads colour and alpha from two separate key lists, keeps the keys in
 * time order, and either blends between them or steps from one to the next. ExpectSamples does the
 * comparing: a test builds a gradient and hands it a table of times and expected colours. Missing
 * keys and too many keys are covered as well.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

struct Sample {
  float t;
  Color expected;
};

void ExpectSamples(const Gradient& g, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) {
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong time in the
    // table.
    EXPECT_TRUE(Near(g.Evaluate(s.t), s.expected)) << "t = " << s.t;
  }
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
  // Alpha keys at other times than the colour keys: each list is walked on its own.
  Gradient g({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}},
             {{1.0f, 0.0f}, {0.0f, 0.25f}, {1.0f, 1.0f}});
  // At t = 0.625 the colour is 0.625 of the way from red to blue, but alpha is halfway between its
  // own keys at 0.25 and 1, which gives 0.5.
  ExpectSamples(g, {
                       {0.0f, {1, 0, 0, 1}},
                       {0.125f, {0.875f, 0, 0.125f, 0.5f}},
                       {0.25f, {0.75f, 0, 0.25f, 0}},
                       {0.625f, {0.375f, 0, 0.625f, 0.5f}},
                       {1.0f, {0, 0, 1, 1}},
                   });
}

TEST(GradientTest, HoldsTheEndKeysOutsideTheirRangeAndClampsT) {
  Gradient g({{Color::Green(), 0.2f}, {Color::White(), 0.8f}}, {{0.5f, 0.3f}});
  // t = 0.5 is halfway between the colour keys at 0.2 and 0.8. The single alpha key supplies 0.5
  // at each time, before and after its own position.
  ExpectSamples(g, {
                       {-5.0f, {0, 1, 0, 0.5f}},
                       {0.1f, {0, 1, 0, 0.5f}},
                       {0.5f, {0.5f, 1, 0.5f, 0.5f}},
                       {0.9f, {1, 1, 1, 0.5f}},
                       {7.0f, {1, 1, 1, 0.5f}},
                   });
}

TEST(GradientTest, KeysGivenOutOfOrderAreSorted) {
  Gradient g({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}, {Color::Green(), 0.5f}}, {});
  EXPECT_EQ(g.ColorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.ColorKeys()[2].time, 1.0f);
  // The empty alpha list counts as fully opaque, hence the 1 in both samples.
  ExpectSamples(g, {{0.25f, {0.5f, 0.5f, 0, 1}}, {0.75f, {0, 0.5f, 0.5f, 1}}});
}

TEST(GradientTest, FixedModeStepsToTheNextKey) {
  Gradient g({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}},
             {{1.0f, 0.0f}, {0.0f, 0.6f}}, GradientMode::FIXED);
  // A time takes the value of the first key at or after it: 0.5 is still green, 0.51 is already
  // blue. Alpha is 0 from just after its first key, and stays 0 past its last key at 0.6.
  ExpectSamples(g, {
                       {0.0f, {1, 0, 0, 1}},
                       {0.25f, {0, 1, 0, 0}},
                       {0.5f, {0, 1, 0, 0}},
                       {0.51f, {0, 0, 1, 0}},
                       {1.0f, {0, 0, 1, 0}},
                   });
}

TEST(GradientTest, WithoutKeysItIsOpaqueWhite) {
  Gradient empty;
  ExpectSamples(empty, {{0.0f, Color::White()}, {0.7f, Color::White()}});
  // A colour key's own alpha never leaks into the result.
  Gradient colourOnly({{Color::Clear(), 0.0f}}, {});
  // Clear has zero in all four channels. Its colour is used, but with no alpha keys the alpha is
  // 1, so the result is opaque black.
  EXPECT_TRUE(Near(colourOnly.Evaluate(0.5f), Color::Black()));
}

TEST(GradientTest, RefusesMoreThanEightKeysButKeepsTheFirstEight) {
  std::vector<GradientColorKey> keys;
  for (int i = 0; i < 10; ++i) {
    float t = static_cast<float>(i) / 9.0f;
    keys.push_back({Color::White() * t, t});
  }
  Gradient g;
  // A false return does not mean the gradient was left alone: it holds MAX_KEYS colour keys
  // afterwards.
  EXPECT_FALSE(g.SetKeys(keys, {}));
  EXPECT_EQ(g.ColorKeys().size(), Gradient::MAX_KEYS);
  // Exactly eight keys is still within the limit.
  EXPECT_TRUE(g.SetKeys({keys.begin(), keys.begin() + 8}, {}));
}

}  // namespace
}  // namespace engine
