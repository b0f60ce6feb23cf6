/*
 * Checks colour parsing from hex text, conversion between float and 8-bit channels, clamped
 * blending and the order of the grayscale weights. Parsed colours are compared in 8-bit form, so
 * the hex test also depends on the rounding checked further down.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

TEST(ColorTest, HexParsesSixAndEightDigitForms) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  const Case cases[] = {
      {"#FF0000", {255, 0, 0, 255}},
      {"#00ff0080", {0, 255, 0, 128}},
      {"#1a2B3c", {26, 43, 60, 255}},
      {"#00000000", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::optional<Color> parsed = Color::FromHex(c.text);
    // ASSERT leaves the test here, before an empty optional could be dereferenced below.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToColor32(), c.expected) << c.text;
  }
}

TEST(ColorTest, HexRejectsAnythingElse) {
  // These break the format by a missing '#', a digit count other than 6 or 8, a space, or a
  // character that is not a hex digit.
  for (const char* text :
       {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF00", "# FF0000", "#ff00zz"}) {
    EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
  }
}

TEST(ColorTest, EightBitConversionRoundsAndClamps) {
  // 0.5 * 255 = 127.5 rounds up to 128 and 0.2 * 255 = 51, while 1.5 and -1 are clamped to 255 and
  // 0.
  EXPECT_EQ((Color{0.5f, 1.5f, -1.0f, 0.2f}).ToColor32(), (Color32{128, 255, 0, 51}));
  for (int v : {0, 1, 127, 128, 254, 255}) {
    auto b = static_cast<std::uint8_t>(v);
    Color32 c{b, b, b, b};
    EXPECT_EQ(Color::FromColor32(c).ToColor32(), c) << v;
  }
}

TEST(ColorTest, LerpClampsAndGrayscaleWeighsGreenMost) {
  EXPECT_TRUE(Near(Color::Lerp(Color::Red(), Color::Blue(), 0.25f), {0.75f, 0, 0.25f, 1}));
  // t = 4 is clamped to 1, so the result is the end colour and not a point beyond it.
  EXPECT_TRUE(Near(Color::Lerp(Color::Red(), Color::Clear(), 4.0f), Color::Clear()));
  EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
  EXPECT_GT(Color::Green().Grayscale(), Color::Red().Grayscale());
  EXPECT_GT(Color::Red().Grayscale(), Color::Blue().Grayscale());
}

}  // namespace
}  // namespace engine
