/*
 * Checks boxes given as a centre and half-size: how they grow to take in points and other boxes,
 * and that touching a face counts as contact.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

TEST(BoundsTest, EncapsulateGrowsJustEnough) {
  Bounds b{{0, 0, 0}, {1, 1, 1}};
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_TRUE(Near(b.Min(), {-1, -1, -1}));
  EXPECT_TRUE(Near(b.Max(), {3, 1, 1}));
  // On x the box now runs from -1 to 3, so its centre moves to (-1 + 3) / 2 = 1.
  EXPECT_TRUE(Near(b.center, {1, 0, 0}));
  b.Encapsulate(Bounds{{0, -5, 0}, {0.5f, 0.5f, 0.5f}});
  EXPECT_TRUE(Near(b.Min(), {-1, -5.5f, -1}));
  b.Encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
  EXPECT_TRUE(Near(b.Max(), {3, 1, 1}));
}

TEST(BoundsTest, FacesCountAsInside) {
  Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({2, 1, 0}));
  EXPECT_FALSE(b.Contains({2.01f, 1, 1}));
  EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({2, 2, 2}, {3, 3, 3})));  // touching corners
  EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 3, 3})));
  // Neither box has a corner inside the other, so a test of corners alone would miss this overlap.
  EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({-1, 0.5f, 0.5f}, {3, 1, 1})));  // passes through
}

}  // namespace
}  // namespace engine
