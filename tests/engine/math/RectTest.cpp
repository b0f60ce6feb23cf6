/*
 * Checks that a rectangle contains its minimum edges but not its maximum ones, and that
 * overlapping needs shared area.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

TEST(RectTest, ContainsIncludesTheMinimumEdgesOnly) {
  Rect r = Rect::MinMaxRect(10, 20, 30, 60);
  EXPECT_EQ(r.width, 20);
  EXPECT_EQ(r.Center(), (Vector2{20, 40}));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({29.99f, 59.99f}));
  // With half-open edges, a point on the border between two adjoining rectangles belongs to just
  // one of them.
  EXPECT_FALSE(r.Contains({30, 40}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.99f, 40}));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
  EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));
  // This one starts at x = 10, exactly where the first ends.
  EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // touching on an edge
  EXPECT_FALSE(a.Overlaps({0, -5, 10, 5}));
  EXPECT_FALSE(a.Overlaps({20, 20, 1, 1}));
}

}  // namespace
}  // namespace engine
