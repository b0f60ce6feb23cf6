/*
 * Turns text into textured quads. Layout sends a string through TryLayout, which asks Find for
 * each glyph; Find answers from glyphs_ or has Rasterise draw the shape with stb_truetype into the
 * next free cell of the page. Cells fill rows from the top of the page down, and when no row is
 * left ClearPage drops the cached glyphs and bumps clears_, by which Layout knows to redo a line.
 * Width and the line metrics read only the font's own numbers and leave the page alone.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"

namespace engine {

struct FontAtlas::Face {
  // stb_truetype keeps a pointer into these bytes, not a copy, so they must stay unchanged for as
  // long as info is used.
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  float unitsToPixels = 0;  // font units to pixels at a pixel size of 1
};

FontAtlas::~FontAtlas() = default;

std::shared_ptr<FontAtlas> FontAtlas::LoadFile(const std::string& path) {
  auto face = std::make_unique<Face>();
  std::ifstream in(path, std::ios::binary);
  face->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An unreadable file yields no bytes; the empty test has to come first because the offset lookup
  // already reads the font header.
  if (face->ttf.empty() || !stbtt_InitFont(&face->info, face->ttf.data(),
                                           stbtt_GetFontOffsetForIndex(face->ttf.data(), 0))) {
    Log::Warning("FontAtlas: \"" + path + "\" is missing or not a TrueType font");
    return nullptr;
  }
  std::shared_ptr<FontAtlas> atlas(new FontAtlas());
  face->unitsToPixels = stbtt_ScaleForPixelHeight(&face->info, 1);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  atlas->ascent_ = static_cast<float>(ascent) * face->unitsToPixels;
  // Descent is negative below the baseline, so subtracting it adds. With ascent 1500, descent -500
  // and gap 200 the scale is 1/2000, giving an ascent of 0.75 and a line height of 1.1 per pixel
  // of size.
  atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * face->unitsToPixels;
  atlas->face_ = std::move(face);
  atlas->texture_ = std::make_shared<Texture>(PAGE_WIDTH, PAGE_HEIGHT, Color32{255, 255, 255, 0});
  atlas->texture_->SetName("font:" + path);
  atlas->texture_->wrapMode = WrapMode::CLAMP;
  return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::ForName(std::string_view fontName) {
  // Each file is tried once: a missing font is logged by LoadFile and then stays null.
  static std::map<std::string, std::shared_ptr<FontAtlas>> byFile;
  std::string file =
      fontName.find("Bold") != std::string_view::npos ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  auto it = byFile.find(file);
  if (it == byFile.end()) {
    it = byFile.emplace(file, LoadFile(std::string(FONT_DIR) + file)).first;
  }
  return it->second;
}

int FontAtlas::RasterSize(float fontSize, bool snap) {
  if (!snap) {
    return WORLD_PIXEL_SIZE;
  }
  // 13.4 gives 13, 0.3 gives 1 and 400 gives MAX_PIXEL_SIZE; the lower bound keeps TryLayout from
  // dividing by zero.
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, MAX_PIXEL_SIZE);
}

void FontAtlas::ClearPage() {
  // Cached glyphs must go together with the pixels, as their uvs name cells that will be reused.
  // References handed out by Find end here.
  glyphs_.clear();
  texture_->Fill({255, 255, 255, 0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++clears_;
}

bool FontAtlas::Rasterise(char32_t codePoint, int pixelSize, Glyph& out) {
  const stbtt_fontinfo& info = face_->info;
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
  if (index == 0 && codePoint != 0) {
    return false;
  }
  const float scale = face_->unitsToPixels * static_cast<float>(pixelSize);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  out.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) {
    out.quad = {};
    return true;  // a space: an advance and no ink
  }
  const int cellW = w + 2 * PADDING, cellH = h + 2 * PADDING;
  if (cellW > PAGE_WIDTH || cellH > PAGE_HEIGHT) {
    return false;
  }
  if (shelfX_ + cellW > PAGE_WIDTH) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  // The clear comes before the drawing, and Find stores the new glyph after the return, so that
  // glyph survives. The size test above ensures the cell fits the emptied page.
  if (shelfY_ + cellH > PAGE_HEIGHT) {
    Log::Info("FontAtlas: the glyph page is full; it starts again");
    ClearPage();
  }
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
  // The page's rows run bottom-up; stb's bitmap rows top-down.
  const int left = shelfX_ + PADDING;
  // Shelves are counted from the top: with shelfY_ at 0 the first ink row is 2048 - 1 - 3 = 2044,
  // leaving rows 2045 to 2047 clear.
  const int top = PAGE_HEIGHT - 1 - (shelfY_ + PADDING);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      texture_->SetPixel(left + x, top - y,
                         {255, 255, 255, bitmap[static_cast<size_t>(y) * w + x]});
    }
  }
  const float pw = static_cast<float>(PAGE_WIDTH), ph = static_cast<float>(PAGE_HEIGHT);
  out.uv = Rect::MinMaxRect(
      static_cast<float>(shelfX_) / pw, static_cast<float>(PAGE_HEIGHT - shelfY_ - cellH) / ph,
      static_cast<float>(shelfX_ + cellW) / pw, static_cast<float>(PAGE_HEIGHT - shelfY_) / ph);
  // stb measures y downwards from the baseline. A glyph from y0 = -20 to y1 = 5 is 25 high, so its
  // padded quad starts at -8 and, being 31 high, ends at 23.
  out.quad = Rect{static_cast<float>(x0 - PADDING), static_cast<float>(-y1 - PADDING),
                  static_cast<float>(cellW), static_cast<float>(cellH)};
  shelfX_ += cellW;
  shelfHeight_ = std::max(shelfHeight_, cellH);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  auto key = std::make_pair(codePoint, pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    return it->second;
  }
  Glyph glyph;
  if (!Rasterise(codePoint, pixelSize, glyph)) {
    if (codePoint == U'?') {
      return glyphs_[key];  // a font without '?': nothing to draw
    }
    const Glyph missing = Find(U'?', pixelSize);
    return glyphs_[key] = missing;
  }
  return glyphs_[key] = glyph;
}

float FontAtlas::Width(std::string_view utf8, float fontSize) const {
  float units = 0;
  for (char16_t unit : ToUtf16(utf8)) {
    int index = stbtt_FindGlyphIndex(&face_->info, unit);
    if (index == 0) {
      index = stbtt_FindGlyphIndex(&face_->info, '?');
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
    units += static_cast<float>(advance);
  }
  return units * face_->unitsToPixels * fontSize;
}

std::vector<FontAtlas::PlacedGlyph> FontAtlas::TryLayout(std::string_view utf8, Vector2 origin,
                                                         float fontSize, bool snap) {
  std::vector<PlacedGlyph> out;
  const int size = RasterSize(fontSize, snap);
  // Pens advance at the true size, so lines are as wide as measured; on the screen the glyphs
  // themselves stay one texel to a pixel.
  const float advanceScale = fontSize / static_cast<float>(size);
  const float s = snap ? 1.0f : advanceScale;
  if (snap) {
    origin = {std::round(origin.x), std::round(origin.y)};
  }
  float pen = origin.x;
  for (char16_t unit : ToUtf16(utf8)) {
    const Glyph& g = Find(unit, size);
    if (g.quad.width > 0 && g.quad.height > 0) {
      // The pen keeps its fraction and only the placed x is rounded, so errors do not add up:
      // advances of 7.4 from 0 put glyphs at 0, 7, 15 and 22.
      const float x = snap ? std::round(pen) : pen;
      out.push_back(
          {g.uv, {x + g.quad.x * s, origin.y + g.quad.y * s, g.quad.width * s, g.quad.height * s}});
    }
    pen += g.advance * advanceScale;
  }
  return out;
}

std::vector<FontAtlas::PlacedGlyph> FontAtlas::Layout(std::string_view utf8, Vector2 origin,
                                                      float fontSize, bool snap) {
  // A clear midway leaves the line's earlier quads with uvs into erased cells, so the whole line
  // is laid out again.
  const int clears = clears_;
  std::vector<PlacedGlyph> out = TryLayout(utf8, origin, fontSize, snap);
  if (clears_ != clears) {
    out = TryLayout(utf8, origin, fontSize, snap);  // the page started again under this line
  }
  return out;
}

}  // namespace engine
