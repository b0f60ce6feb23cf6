#include "engine/core/Base64.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// RFC 4648 section 10.
struct Vector {
  std::string_view plain;
  std::string_view encoded;
};
constexpr Vector RFC_VECTORS[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesTheRfcVectors) {
  for (const Vector& v : RFC_VECTORS) {
    EXPECT_EQ(Base64Encode(v.plain), v.encoded) << v.plain;
  }
}

TEST(Base64Test, DecodesTheRfcVectors) {
  for (const Vector& v : RFC_VECTORS) {
    std::optional<std::vector<uint8_t>> decoded = Base64Decode(v.encoded);
    ASSERT_TRUE(decoded.has_value()) << v.encoded;
    EXPECT_EQ(*decoded, Bytes(v.plain)) << v.encoded;
  }
}

TEST(Base64Test, UsesTheStandardAlphabetForHighBytes) {
  const std::vector<uint8_t> bytes = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64Encode(bytes), "+/+/");
  EXPECT_EQ(Base64Decode("+/+/"), bytes);
}

TEST(Base64Test, RoundTripsEveryLengthAndByteValue) {
  RandomGenerator random(7);
  for (size_t length = 0; length <= 70; ++length) {
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) {
      b = static_cast<uint8_t>(random.NextBits());
    }
    std::string encoded = Base64Encode(bytes);
    EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(Base64Decode(encoded), bytes) << encoded;
  }
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) {
    all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64Test, RejectsWhatEncodingNeverProduces) {
  const std::string_view bad[] = {
      "Zg",                          // unpadded
      "Zg=",                         // short padding
      "Zm9",                         // length not a multiple of four
      "Zm9vY",                       // one stray character
      "Zh==",                        // non-zero bits after the last byte
      "Zm9=",                        // non-zero bits after the last two bytes
      "Z===",                        // three padding characters
      "====",                        // padding only
      "=Zm8",                        // padding first
      "Zg==Zg==",                    // padding in the middle
      "Zm=v",                        // padding before a character
      "Zm9v\n",                      // line break
      "Zm 9v",                       // space
      "Zm9-",                        // URL-safe alphabet
      "Zm9_",                        // URL-safe alphabet
      "Zm9\xff",                     // byte outside ASCII
      std::string_view("Zm\0v", 4),  // NUL
  };
  for (std::string_view text : bad) {
    EXPECT_FALSE(Base64Decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace engine
