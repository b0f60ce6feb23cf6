// Glyphs of a TrueType font baked once into a texture (white, coverage in alpha) at one pixel
// height and scaled to any font size when drawn. Holds Latin-1, Latin Extended-A and Cyrillic;
// other code points draw as '?'. Fonts are found by name: one containing "Bold" is DejaVu Sans
// Bold, any other DejaVu Sans. Without the font file text measures as nothing and a line is
// logged once. Sizes and positions are pixels, y up, origin on the baseline.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
 public:
  static constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
  static constexpr float BAKE_PIXEL_HEIGHT = 40.0f;
  static constexpr int ATLAS_SIZE = 1024;

  struct Glyph {
    Rect uv;            // in the atlas texture, 0..1
    Rect quad;          // at the bake height, relative to the pen on the baseline
    float advance = 0;  // at the bake height
  };
  struct PlacedGlyph {
    const Glyph* glyph;
    Rect screen;  // where the quad goes at the requested size
  };

  // Null (and a log line) when the file cannot be read or is not a font.
  static std::shared_ptr<FontAtlas> LoadFile(const std::string& path);
  // The atlas for a UI font name, built on first use; null when the font file is missing.
  static std::shared_ptr<FontAtlas> ForName(std::string_view fontName);

  const std::shared_ptr<Texture>& AtlasTexture() const { return texture_; }
  // The glyph of a code point, or of '?' when the atlas lacks it.
  const Glyph& Find(char32_t codePoint) const;

  float Width(std::string_view utf8, float fontSize) const;
  float LineHeight(float fontSize) const { return lineHeight_ * fontSize / BAKE_PIXEL_HEIGHT; }
  float Ascent(float fontSize) const { return ascent_ * fontSize / BAKE_PIXEL_HEIGHT; }
  // The glyph quads of one line whose baseline starts at `origin`.
  std::vector<PlacedGlyph> Layout(std::string_view utf8, Vector2 origin, float fontSize) const;

 private:
  FontAtlas() = default;

  std::shared_ptr<Texture> texture_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  float ascent_ = 0;
  float lineHeight_ = 0;
};

}  // namespace engine
