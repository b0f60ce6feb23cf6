/*
 * Bakes a font file into one coverage texture with stb_truetype, then measures and places text
 * from the stored glyph metrics. LoadFile packs the code point ranges, turns the packed boxes into
 * glyph records and builds the texture; ForName keeps one result per font file. Metrics stay at
 * the bake height, and Width and Layout scale them by fontSize / BAKE_PIXEL_HEIGHT. Placed glyphs
 * point into the atlas, so it must outlive any layout made from it.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"

namespace engine {

namespace {

// A run of `count` consecutive code points starting at `first`.
struct Range {
  char32_t first;
  int count;
};
// The last code points are 0xFF, 0x17F and 0x4FF. The order matters within LoadFile, where
// packed[r] holds the glyphs of RANGES[r].
constexpr Range RANGES[] = {{0x20, 0xE0}, {0x100, 0x80}, {0x400, 0x100}};

}  // namespace

std::shared_ptr<FontAtlas> FontAtlas::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // An unreadable file leaves the buffer empty; that is tested first because the stb calls read
  // from the data.
  if (ttf.empty() ||
      !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Warning("FontAtlas: \"" + path + "\" is missing or not a TrueType font");
    return nullptr;
  }
  std::vector<unsigned char> coverage(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
  stbtt_pack_context pack;
  // Stride 0 means tightly packed rows, and the padding of 1 keeps a pixel between glyphs so that
  // filtering does not blend neighbours.
  if (!stbtt_PackBegin(&pack, coverage.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr)) {
    Log::Error("FontAtlas: cannot start packing \"" + path + "\"");
    return nullptr;
  }
  stbtt_PackSetOversampling(&pack, 1, 1);
  std::vector<std::vector<stbtt_packedchar>> packed;
  for (const Range& range : RANGES) {
    packed.emplace_back(static_cast<size_t>(range.count));
    stbtt_PackFontRange(&pack, ttf.data(), 0, BAKE_PIXEL_HEIGHT, static_cast<int>(range.first),
                        range.count, packed.back().data());
  }
  stbtt_PackEnd(&pack);

  std::shared_ptr<FontAtlas> atlas(new FontAtlas());
  float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXEL_HEIGHT);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = ascent * scale;
  // stb gives descent as a negative number below the baseline, so subtracting it adds to the
  // height: 30, -8 and a gap of 2 make 40.
  atlas->lineHeight_ = (ascent - descent + gap) * scale;

  const float size = static_cast<float>(ATLAS_SIZE);
  for (size_t r = 0; r < packed.size(); ++r) {
    for (int i = 0; i < RANGES[r].count; ++i) {
      const stbtt_packedchar& c = packed[r][static_cast<size_t>(i)];
      if (c.x1 <= c.x0 && c.xadvance == 0) {
        continue;  // not in the font
      }
      Glyph g;
      // stb's rows run top-down with y growing downwards; the texture is bottom-up, y up.
      g.uv = Rect::MinMaxRect(c.x0 / size, 1.0f - c.y1 / size, c.x1 / size, 1.0f - c.y0 / size);
      // Negating y also swaps the edges: yoff -28 and yoff2 2 become a quad from -2 to 28 around
      // the baseline.
      g.quad = Rect::MinMaxRect(c.xoff, -c.yoff2, c.xoff2, -c.yoff);
      g.advance = c.xadvance;
      atlas->glyphs_[RANGES[r].first + static_cast<char32_t>(i)] = g;
    }
  }
  // The count test keeps operator[] from adding an empty '?' entry. Without a '?' the fallback has
  // no quad and no advance.
  atlas->missing_ = atlas->glyphs_.count(U'?') ? atlas->glyphs_[U'?'] : Glyph{};

  auto texture = std::make_shared<Texture>(ATLAS_SIZE, ATLAS_SIZE, Color32{255, 255, 255, 0});
  std::vector<Color32> pixels(coverage.size());
  for (int y = 0; y < ATLAS_SIZE; ++y) {
    for (int x = 0; x < ATLAS_SIZE; ++x) {
      // Row 0 of the texture takes the last stb row. This flip must match the one in the glyph uv
      // above, or glyphs would sample the wrong rows.
      unsigned char a = coverage[static_cast<size_t>(ATLAS_SIZE - 1 - y) * ATLAS_SIZE + x];
      pixels[static_cast<size_t>(y) * ATLAS_SIZE + x] = {255, 255, 255, a};
    }
  }
  texture->SetPixels(std::move(pixels));
  texture->SetName("font:" + path);
  texture->wrapMode = WrapMode::CLAMP;
  atlas->texture_ = std::move(texture);
  return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::ForName(std::string_view fontName) {
  // Each file is tried once: a missing font is logged by LoadFile and then stays null.
  static std::map<std::string, std::shared_ptr<FontAtlas>> byFile;
  // The search is case-sensitive, so "bold" gets the regular face.
  std::string file =
      fontName.find("Bold") != std::string_view::npos ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  auto it = byFile.find(file);
  if (it == byFile.end()) {
    it = byFile.emplace(file, LoadFile(std::string(FONT_DIR) + file)).first;
  }
  return it->second;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

float FontAtlas::Width(std::string_view utf8, float fontSize) const {
  float advance = 0;
  for (char16_t unit : ToUtf16(utf8)) {
    advance += Find(unit).advance;
  }
  // Sums unscaled advances and scales once. Like Layout it applies no kerning, so the measured
  // width agrees with where the pen ends.
  return advance * fontSize / BAKE_PIXEL_HEIGHT;
}

std::vector<FontAtlas::PlacedGlyph> FontAtlas::Layout(std::string_view utf8, Vector2 origin,
                                                      float fontSize) const {
  std::vector<PlacedGlyph> out;
  float s = fontSize / BAKE_PIXEL_HEIGHT;
  float pen = origin.x;
  for (char16_t unit : ToUtf16(utf8)) {
    const Glyph& g = Find(unit);
    // Glyphs without an area, such as a space, give no quad but still move the pen. At font size
    // 20 the scale is 0.5, so an advance of 24 moves it by 12.
    if (g.quad.width > 0 && g.quad.height > 0) {
      out.push_back(
          {&g, {pen + g.quad.x * s, origin.y + g.quad.y * s, g.quad.width * s, g.quad.height * s}});
    }
    pen += g.advance * s;
  }
  return out;
}

}  // namespace engine
