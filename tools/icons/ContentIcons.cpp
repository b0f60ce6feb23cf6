/*
 * Paints flat-coloured shapes into an RGBA buffer, with each pixel either fully painted or left
 * alone, so edges are not smoothed. A Painter owns the picture from its clear start until Take
 * hands it over. Shapes overwrite what is under them without blending, so both drawing functions
 * work from back to front and the order of their calls matters. The car is laid out in metres and
 * converted to pixels at one shared scale, while the flags are laid out in fractions of the
 * picture's size.
 */
#include "tools/icons/ContentIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/icons/Convex.h"

namespace icons {
namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Out-of-range channels are clamped, and adding 0.5 before the cast rounds to the nearest byte:
// 0.5 becomes 128. The colour's own alpha is ignored and the result is opaque.
Rgba FromColor(engine::Color c) {
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

class Painter {
 public:
  Painter(int width, int height) {
    icon_.width = width;
    icon_.height = height;
    icon_.rgba.assign(static_cast<size_t>(width * height) * 4, 0);
  }
  // Points outside the picture are dropped, which lets the shapes run over the edge without checks
  // of their own.
  void Put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= icon_.width || y >= icon_.height) {
      return;
    }
    size_t at = (static_cast<size_t>(y) * icon_.width + x) * 4;
    icon_.rgba[at] = c.r;
    icon_.rgba[at + 1] = c.g;
    icon_.rgba[at + 2] = c.b;
    icon_.rgba[at + 3] = c.a;
  }
  // Fractional edges grow outwards to whole pixels, and the far edge is exclusive. Two rectangles
  // that share a fractional edge therefore overlap by one row or column, and the later one wins
  // it.
  void Rect(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
        Put(x, y, c);
      }
    }
  }
  // A convex polygon, its corners in order (either way round).
  void Polygon(const Corners& corners, Rgba c) {
    // The box around the corners limits the pixels to test, and each is judged at its centre. With
    // no corners the box stays inverted and nothing is painted.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto [x, y] : corners) {
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
      for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
        if (InsideConvex(corners, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) {
          Put(x, y, c);
        }
      }
    }
  }
  void Disc(float cx, float cy, float radius, Rgba c) {
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
      for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
        float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= radius * radius) {
          Put(x, y, c);
        }
      }
    }
  }
  // Must be the last call: the pixels move out with the icon, so a later Put would write into a
  // buffer that is gone.
  Icon Take() { return std::move(icon_); }

 private:
  Icon icon_;
};

// Every car at one scale: the longest model fills the width.
constexpr float METRES_ACROSS = 5.6f;

}  // namespace

// The caller keeps x and y inside the picture; nothing is checked here.
std::uint32_t Icon::Pixel(int x, int y) const {
  size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return (static_cast<std::uint32_t>(rgba[at]) << 24) |
         (static_cast<std::uint32_t>(rgba[at + 1]) << 16) |
         (static_cast<std::uint32_t>(rgba[at + 2]) << 8) | rgba[at + 3];
}

Icon DrawCarIcon(const content::CarModel& model, int width) {
  const int height = width / 2;
  Painter p(width, height);
  // At the default width this is 128 / 5.6, about 22.9 pixels a metre, so a body 4.2 m long covers
  // 96 pixels.
  const float scale = static_cast<float>(width) / METRES_ACROSS;
  const float ground = static_cast<float>(height) - 4;
  // Metres along the car (z, nose positive) and above the ground to pixels.
  auto at = [&](float z, float y) {
    // Heights are subtracted because rows count downwards from the top.
    return std::array<float, 2>{static_cast<float>(width) / 2 + z * scale, ground - y * scale};
  };
  const engine::CarBodyShape& b = model.body;
  const float c = model.clearance, h = b.bodyHeight, half = b.length / 2;
  const Rgba paint = FromColor(model.paint);
  const Rgba glass{60, 80, 100, 255};
  p.Polygon(
      {at(-half, c), at(half, c), at(half - b.noseTaper, c + h), at(-half + b.noseTaper, c + h)},
      paint);
  const float c0 = b.cabinOffset - b.cabinLength / 2, c1 = b.cabinOffset + b.cabinLength / 2;
  const float top = c + h + b.cabinHeight;
  p.Polygon({at(c0, c + h), at(c1, c + h), at(c1 - b.cabinTaper, top), at(c0 + b.cabinTaper, top)},
            paint);
  const float inset = 0.07f;
  // Painted over the cabin and slightly smaller, so a strip of body colour stays visible as the
  // window frame.
  p.Polygon({at(c0 + inset, c + h), at(c1 - inset, c + h), at(c1 - b.cabinTaper, top - inset),
             at(c0 + b.cabinTaper, top - inset)},
            glass);
  // The pillar between the side windows.
  auto pillar = at(b.cabinOffset, c + h);
  // Its width is given in pixels, not metres, so it does not grow with the icon.
  p.Rect(pillar[0] - 1.5f, ground - (top - inset) * scale, pillar[0] + 1.5f, pillar[1], paint);
  for (float z : {model.wheelBase / 2, -model.wheelBase / 2}) {
    auto centre = at(z, model.wheelRadius);
    // The wheels come last to cover the lower edge of the body. Their centres sit one radius above
    // the ground, so they touch it.
    p.Disc(centre[0], centre[1], model.wheelRadius * scale, {25, 25, 25, 255});
    p.Disc(centre[0], centre[1], model.wheelRadius * scale * 0.55f, {190, 190, 195, 255});
  }
  return p.Take();
}

Icon DrawLanguageIcon(engine::Language language, int width) {
  const int height = width * 5 / 8;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Painter p(width, height);
  switch (language) {
    case engine::Language::ENGLISH: {
      const Rgba red{200, 16, 46, 255};
      p.Rect(0, 0, w, h, {255, 255, 255, 255});
      p.Rect(w * 0.42f, 0, w * 0.58f, h, red);
      p.Rect(0, h * 0.38f, w, h * 0.62f, red);
      break;
    }
    case engine::Language::GERMAN:
      // At the default height of 40 the edges fall at 13.3 and 26.7. Overlapping rows go to the
      // later stripe: black keeps rows 0 to 12, red 13 to 25 and gold 26 to 39.
      p.Rect(0, 0, w, h / 3, {0, 0, 0, 255});
      p.Rect(0, h / 3, w, h * 2 / 3, {221, 0, 0, 255});
      p.Rect(0, h * 2 / 3, w, h, {255, 206, 0, 255});
      break;
    case engine::Language::SPANISH:
      p.Rect(0, 0, w, h, {198, 11, 30, 255});
      p.Rect(0, h / 4, w, h * 3 / 4, {255, 196, 0, 255});
      break;
    default:
      p.Rect(0, 0, w, h, {160, 160, 160, 255});
      break;
  }
  return p.Take();
}

}  // namespace icons
