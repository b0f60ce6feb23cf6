/*
 * Checks text measurement, glyph lookup and layout against a real font, and that a missing font
 * file is reported. SetUp loads the atlas and skips the test when there is none, so the bodies use
 * it without a null check. The expectations are ratios and loose bounds rather than exact glyph
 * metrics. The last test needs no font and therefore stands outside the fixture.
 */
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    atlas = FontAtlas::ForName("");
    // A skip in SetUp keeps the test body from running, which is what makes the unchecked uses of
    // the atlas possible.
    if (!atlas) {
      GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
  }
  std::shared_ptr<FontAtlas> atlas;
};

TEST_F(FontAtlasTest, WidthsScaleWithSizeAndGrowWithText) {
  float w = atlas->Width("Hello", 20);
  EXPECT_GT(w, 20);
  EXPECT_NEAR(atlas->Width("Hello", 40), 2 * w, 1e-3);
  EXPECT_GT(atlas->Width("Hello!", 20), w);
  EXPECT_GT(atlas->Width("W", 20), atlas->Width("i", 20));
  EXPECT_EQ(atlas->Width("", 20), 0);
  EXPECT_GT(atlas->LineHeight(20), atlas->Ascent(20));
  EXPECT_GT(atlas->Ascent(20), 10);
}

TEST_F(FontAtlasTest, CyrillicAndAccentsHaveTheirOwnGlyphs) {
  // The question mark stands in for characters the atlas lacks, so sharing its rectangle means a
  // character has no glyph of its own.
  const FontAtlas::Glyph& question = atlas->Find(U'?');
  for (char32_t c : {U'é', U'Ж', U'я', U'ł'}) {
    EXPECT_NE(atlas->Find(c).uv, question.uv) << static_cast<int>(c);
  }
  EXPECT_EQ(atlas->Find(U'\u4e2d').uv, question.uv);  // not in the atlas
}

TEST_F(FontAtlasTest, LayoutSitsOnTheBaselineAndCoversInkInTheTexture) {
  // The pen starts at x = 100 on a baseline at y = 50, with y growing upwards. The bound of 99
  // below leaves one pixel for the glyph's left edge, and 70 asks the capital to rise by at least
  // half the size of 40.
  auto glyphs = atlas->Layout("Ag", {100, 50}, 40);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_GE(glyphs[0].screen.x, 99);
  EXPECT_GT(glyphs[0].screen.YMax(), 70);  // a capital rises well above the baseline
  EXPECT_LT(glyphs[1].screen.y, 50);       // g descends below it
  EXPECT_GT(glyphs[1].screen.x, glyphs[0].screen.x);

  // The glyph's rectangle of the atlas holds ink.
  const auto& texture = *atlas->AtlasTexture();
  // The rectangle is in fractions of the texture, so the loops multiply by its width and height to
  // get texels. Each texel with alpha above 128 adds one.
  const Rect& uv = glyphs[0].glyph->uv;
  int inked = 0;
  for (int y = static_cast<int>(uv.y * texture.Height()); y < uv.YMax() * texture.Height(); ++y) {
    for (int x = static_cast<int>(uv.x * texture.Width()); x < uv.XMax() * texture.Width(); ++x) {
      inked += texture.GetPixel(x, y).a > 128;
    }
  }
  EXPECT_GT(inked, 50);
  // Spaces advance without a quad.
  EXPECT_EQ(atlas->Layout(" ", {0, 0}, 20).size(), 0u);
}

TEST(FontAtlasFileTest, NotAFontGivesNullAndALine) {
  // The capture has to exist before the load, or the line would be missed.
  LogCapture log;
  EXPECT_EQ(FontAtlas::LoadFile("/no/such/font.ttf"), nullptr);
  EXPECT_TRUE(log.Contains("/no/such/font.ttf"));
}

}  // namespace
}  // namespace engine
