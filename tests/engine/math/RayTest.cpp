/*
 * Checks that a ray normalises its direction and that a zero direction stays at the origin point.
 */
#include "engine/math/Ray.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

TEST(RayTest, DirectionIsNormalisedSoDistancesAreMetres) {
  Ray ray({1, 2, 3}, {0, 0, 5});
  // With the direction left at length 5, this point would be at z = 13.
  EXPECT_TRUE(Near(ray.GetPoint(2), {1, 2, 5}));
  EXPECT_EQ(Ray({1, 2, 3}, Vector3::Zero()).GetPoint(10), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
