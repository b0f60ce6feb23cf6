/*
 * Pins the byte layout of the four-byte conversions for int32 and float by comparing against
 * literal arrays, and reads values back through the inverse functions.
 */
#include "engine/core/ByteView.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Four = std::array<uint8_t, 4>;

TEST(ByteViewTest, Int32IsLittleEndian) {
  EXPECT_EQ(Int32ToBytes(0x01020304), (Four{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(Int32ToBytes(-1), (Four{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Int32ToBytes(std::numeric_limits<int32_t>::min()), (Four{0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(BytesToInt32(Four{0xFE, 0xFF, 0xFF, 0xFF}), -2);
  // Evaluated while compiling, so both conversions have to stay constexpr.
  static_assert(BytesToInt32(Int32ToBytes(-123456789)) == -123456789);
}

TEST(ByteViewTest, Float32IsLittleEndianIeee) {
  EXPECT_EQ(Float32ToBytes(1.0f), (Four{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(Float32ToBytes(-0.0f), (Four{0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(BytesToFloat32(Four{0x00, 0x00, 0x20, 0xC1}), -10.0f);
}

TEST(ByteViewTest, Float32KeepsEveryBit) {
  const uint32_t patterns[] = {0x00000001u, 0x7F7FFFFFu, 0x7FC00001u, 0xFFBADBADu, 0x80000000u};
  for (uint32_t bits : patterns) {
    float value = std::bit_cast<float>(bits);
    // Compared as bits because some patterns, such as 0x7FC00001, are NaNs, and a NaN does not
    // equal itself even after a perfect round trip.
    EXPECT_EQ(std::bit_cast<uint32_t>(BytesToFloat32(Float32ToBytes(value))), bits) << bits;
  }
}

}  // namespace
}  // namespace engine
