/*
 * Runs fixed-seed generators and checks the repeatability, bounds and spread of what they return.
 * Most tests own a RandomGenerator, so their draws depend on nothing but the seed; the static
 * Random calls share one stream, which has to be seeded before its values can be predicted.
 * Statistical limits are wide, and with fixed seeds a result repeats from run to run.
 */
#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Interleaves the three kinds of draw, so comparing two results also checks how far each kind
// advances the generator. The reference matters: the caller's generator moves on by 600 draws.
// Integers from -50 to 49 convert to float exactly, so no difference is lost.
std::vector<float> Draws(RandomGenerator& random) {
  std::vector<float> draws;
  for (int i = 0; i < 200; ++i) {
    draws.push_back(static_cast<float>(random.Range(-50, 50)));
    draws.push_back(random.Range(-1.0f, 1.0f));
    draws.push_back(random.Value());
  }
  return draws;
}

TEST(RandomTest, ASeedGivesTheSameSequence) {
  RandomGenerator a(99);
  RandomGenerator b(99);
  RandomGenerator c(100);
  std::vector<float> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(c));
  // The generator is 600 draws in by now, so this shows that seeding discards the old position.
  a.Seed(99);
  EXPECT_EQ(Draws(a), first);
}

// Pinned so that a change of generator or mapping, which would change every seeded run, shows.
TEST(RandomTest, ASeedGivesTheSameSequenceOnEveryPlatform) {
  RandomGenerator random(1);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) {
    ints.push_back(random.Range(0, 100));
  }
  EXPECT_EQ(ints, (std::vector<int>{41, 99, 72, 93, 0, 12, 30, 99}));
}

TEST(RandomTest, GlobalStreamIsSeedable) {
  Random::Seed(5);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) {
    first.push_back(Random::Range(0, 1000));
  }
  Random::Seed(5);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
  }
  // Ties the global stream to the class: the same seed must give the same first number through
  // either route.
  RandomGenerator own(5);
  EXPECT_EQ(own.Range(0, 1000), first[0]);
}

TEST(RandomTest, IntRangeIncludesTheFirstBoundAndNeverTheSecond) {
  struct Case {
    int a;
    int b;
    int low;
    int high;  // inclusive
  };
  // The first bound is included and the second excluded in either direction. For {10, -10} the
  // results run from -9 to 10, 20 values in all; equal bounds return that bound.
  const Case cases[] = {
      {-10, 10, -10, 9}, {0, 1, 0, 0}, {5, 5, 5, 5}, {10, -10, -9, 10}, {3, 2, 3, 3},
  };
  RandomGenerator random(3);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      int value = random.Range(c.a, c.b);
      ASSERT_GE(value, c.low) << c.a << ".." << c.b;
      ASSERT_LE(value, c.high) << c.a << ".." << c.b;
      seen.insert(value);
    }
    // Range checks alone would pass for a generator stuck on one value. The count demands that
    // each value turned up, and 4000 draws over at most 20 values leave practically no chance of a
    // gap.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.a << ".." << c.b;
  }
}

TEST(RandomTest, IntRangeSpansTheWholeIntType) {
  RandomGenerator random(11);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit in an int, so computing b - a in int would
    // overflow.
    int value = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(value, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
    EXPECT_GT(random.Range(INT_MAX, INT_MIN), INT_MIN);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeIsUniform) {
  RandomGenerator random(17);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    ++counts[static_cast<size_t>(random.Range(0, 6))];
  }
  for (int count : counts) {
    // The spread of one count is sqrt(60000 * 1/6 * 5/6), about 91.
    EXPECT_NEAR(count, 10000, 500);  // five standard deviations
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
  RandomGenerator random(23);
  for (int i = 0; i < 5000; ++i) {
    float value = random.Range(-1.0f, 1.0f);
    ASSERT_GE(value, -1.0f);
    ASSERT_LE(value, 1.0f);
    float reversed = random.Range(2.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 2.0f);
    // The distance between these bounds is twice the largest float, so a plain a + (b - a) * t
    // would reach infinity.
    float wide =
        random.Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    ASSERT_TRUE(std::isfinite(wide));
  }
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, ValueCoversTheUnitInterval) {
  RandomGenerator random(29);
  float low = 1.0f;
  float high = 0.0f;
  double sum = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    low = std::min(low, value);
    high = std::max(high, value);
    sum += value;
  }
  // About 20 of the 20000 draws should fall in each outer thousandth. The mean has a standard
  // error near 0.002, so 0.01 allows almost five of them.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(RandomTest, PickReturnsAnElementOrNull) {
  RandomGenerator random(31);
  std::vector<int> empty;
  EXPECT_EQ(random.Pick(empty), nullptr);

  const std::array<const char*, 3> names = {"a", "b", "c"};
  // Keys compare as pointers, not as text. That works because a pick points at an element of
  // names, which holds the same three pointers throughout.
  std::map<const char*, int> seen;
  for (int i = 0; i < 300; ++i) {
    const char* const* picked = random.Pick(names);
    ASSERT_NE(picked, nullptr);
    ++seen[*picked];
  }
  EXPECT_EQ(seen.size(), 3u);

  std::vector<int> one = {42};
  int* picked = Random::Pick(one);
  ASSERT_NE(picked, nullptr);
  *picked = 7;  // a pointer into the range, not a copy
  EXPECT_EQ(one[0], 7);
  EXPECT_EQ(*Random::Pick(std::span<const int>(one)), 7);
}

}  // namespace
}  // namespace engine
