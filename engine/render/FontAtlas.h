// One TrueType font and its glyphs, rasterised on first use at the whole pixel size they are drawn
// at (so text is sharp at every size) into one texture page (white, coverage in alpha). Every glyph
// keeps a clear border of PADDING pixels, room for an outline drawn around it. Code points the
// font lacks draw as '?'. A full page is cleared and filled again. Fonts are found by name: one
// containing "Bold" is DejaVu Sans Bold, any other DejaVu Sans. Without the font file text
// measures as nothing and a line is logged once. Sizes and positions are pixels, y up, origin on
// the baseline; metrics scale linearly with the size.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
 public:
  static constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
  static constexpr int PAGE_WIDTH = 1024;
  static constexpr int PAGE_HEIGHT = 2048;
  static constexpr int PADDING = 3;
  // Glyphs drawn larger than this are scaled up from it.
  static constexpr int MAX_PIXEL_SIZE = 256;
  // The size text of a world-space canvas is rasterised at (it is scaled freely).
  static constexpr int WORLD_PIXEL_SIZE = 48;

  struct Glyph {
    Rect uv;            // in the page, 0..1, padding included
    Rect quad;          // pixels at the glyph's size, relative to the pen on the baseline
    float advance = 0;  // pixels at the glyph's size
  };
  struct PlacedGlyph {
    Rect uv;
    Rect screen;  // where the quad goes at the requested size
  };

  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Null (and a log line) when the file cannot be read or is not a font.
  static std::shared_ptr<FontAtlas> LoadFile(const std::string& path);
  // The atlas for a UI font name, built on first use; null when the font file is missing.
  static std::shared_ptr<FontAtlas> ForName(std::string_view fontName);

  const std::shared_ptr<Texture>& AtlasTexture() const { return texture_; }
  // The glyph of a code point at `pixelSize`, or that of '?' when the font lacks it. The
  // reference holds until the page is next written to.
  const Glyph& Find(char32_t codePoint, int pixelSize = WORLD_PIXEL_SIZE);

  float Width(std::string_view utf8, float fontSize) const;
  float LineHeight(float fontSize) const { return lineHeight_ * fontSize; }
  float Ascent(float fontSize) const { return ascent_ * fontSize; }
  // The glyph quads of one line whose baseline starts at `origin`. On the screen (`snap`) glyphs
  // are rasterised at the size rounded to whole pixels and placed on whole pixels; otherwise at
  // WORLD_PIXEL_SIZE and scaled.
  std::vector<PlacedGlyph> Layout(std::string_view utf8, Vector2 origin, float fontSize,
                                  bool snap = true);
  // The pixel size Layout rasterises `fontSize` at.
  static int RasterSize(float fontSize, bool snap);

 private:
  struct Face;
  FontAtlas() = default;
  bool Rasterise(char32_t codePoint, int pixelSize, Glyph& out);
  void ClearPage();
  std::vector<PlacedGlyph> TryLayout(std::string_view utf8, Vector2 origin, float fontSize,
                                     bool snap);

  std::unique_ptr<Face> face_;
  std::shared_ptr<Texture> texture_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  // Shelf packing: the pen of the current row and the row's height.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int clears_ = 0;
  float ascent_ = 0;      // per pixel of font size
  float lineHeight_ = 0;  // per pixel of font size
};

}  // namespace engine
