/*
 * Checks a 32-layer table of collision pairs by changing a few pairs and reading them back as
 * single pairs, as a row's mask bits or as a whole matrix. Each test begins with a default matrix,
 * in which pairs collide. Comparing against a fresh LayerCollisionMatrix shows that a change was
 * undone completely or never took hold.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LayerCollisionMatrixTest, PairsAreSymmetricAndStartOn) {
  LayerCollisionMatrix m;
  EXPECT_TRUE(m.Collides(0, 31));
  ASSERT_TRUE(m.SetCollides(3, 17, false));
  EXPECT_FALSE(m.Collides(3, 17));
  EXPECT_FALSE(m.Collides(17, 3));
  EXPECT_TRUE(m.Collides(3, 16));
  // One call clears a bit in two rows: bit 17 of row 3 and bit 3 of row 17.
  EXPECT_EQ(m.CollisionMask(3).bits, ~(1u << 17));
  EXPECT_EQ(m.CollisionMask(17).bits, ~(1u << 3));
  m.SetCollides(3, 17, true);
  EXPECT_EQ(m, LayerCollisionMatrix());
}

TEST(LayerCollisionMatrixTest, MaskOfSeveralLayersIsTheUnionOfTheirRows) {
  LayerCollisionMatrix m;
  for (int other = 0; other < 32; ++other) {
    m.SetCollides(1, other, false);
    m.SetCollides(2, other, other == 5);
  }
  EXPECT_EQ(m.CollisionMask(LayerMask::Of(1)).bits, 0u);
  // Row 1 is empty and row 2 holds bit 5, so their union is 1u << 5.
  EXPECT_EQ(m.CollisionMask(LayerMask::Of(1) | LayerMask::Of(2)).bits, 1u << 5);
}

TEST(LayerCollisionMatrixTest, InvalidLayersAreRefusedWithALine) {
  LayerCollisionMatrix m;
  LogCapture log;
  EXPECT_FALSE(m.SetCollides(-2, 4, false));
  EXPECT_FALSE(m.SetCollides(4, 32, false));
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "layers are 0-31"));
  EXPECT_EQ(m, LayerCollisionMatrix());
  EXPECT_FALSE(m.Collides(-2, 4));
  EXPECT_EQ(m.CollisionMask(40).bits, 0u);
}

TEST(LayerCollisionMatrixTest, ReportOnlyPairsStillCollideButLeaveTheResponseMask) {
  LayerCollisionMatrix m;
  ASSERT_TRUE(m.SetReportsOnly(9, 14, true));
  EXPECT_TRUE(m.ReportsOnly(14, 9));
  EXPECT_TRUE(m.Collides(9, 14));
  EXPECT_EQ(m.CollisionMask(9).bits, ~0u);
  EXPECT_EQ(m.ResponseMask(LayerMask::Of(9)).bits, ~(1u << 14));
  // Layer 8 still responds to layer 14, so the union gets back the bit that layer 9 lacks.
  EXPECT_EQ(m.ResponseMask(LayerMask::Of(9) | LayerMask::Of(8)).bits, ~0u);
  // A pair that does not collide reports nothing either.
  m.SetCollides(9, 14, false);
  EXPECT_FALSE(m.ReportsOnly(9, 14));
  m.SetCollides(9, 14, true);
  m.SetReportsOnly(9, 14, false);
  EXPECT_EQ(m, LayerCollisionMatrix());
  EXPECT_FALSE(m.SetReportsOnly(9, 32, true));
}

}  // namespace
}  // namespace engine
