/*
 * Describes each symbol as an ordered list of shapes on a fixed grid and samples that description
 * into pixels, so the same shapes serve any icon size. Draw builds the list, and Symbol::At
 * answers how opaque the symbol is at one point. Render asks a colour function for several points
 * in each pixel and averages the answers, which gives the smooth edges. DrawHudSymbol supplies
 * that function, either the plain white symbol or a shrunken one over a disc. Colours stay
 * premultiplied by alpha until Render writes the bytes.
 */
#include "tools/icons/HudSymbols.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "tools/icons/Convex.h"

namespace icons {
namespace {

using content::HudIcon;

constexpr float DESIGN = 128;  // every symbol is drawn on a 128 x 128 grid, y down
constexpr int SAMPLES = 4;     // per pixel and axis

// A shape: a test of a point and a box around everything the test accepts (so most points are
// turned away without the test).
struct Inside {
  // The box is part of the shape, not just a shortcut: Box accepts every point in its test and
  // Clipped only narrows the limits. A box that is too small cuts the shape off.
  std::function<bool(float x, float y)> test;
  float x0 = 0, y0 = 0, x1 = DESIGN, y1 = DESIGN;

  bool operator()(float x, float y) const {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && test(x, y);
  }
};

// Shapes painted in order; a later shape covers an earlier one, and one with alpha 0 erases.
class Symbol {
 public:
  Symbol& Add(Inside inside, float alpha = 1) {
    shapes_.push_back({std::move(inside), alpha});
    return *this;
  }
  Symbol& Erase(Inside inside) { return Add(std::move(inside), 0); }

  // The symbol's opacity at a point of the design grid.
  float At(float x, float y) const {
    // The last shape that holds the point decides alone; opacities are not added up. That is how
    // an erasing shape makes a hole and a later shape can fill part of it again.
    float value = 0;
    for (const Shape& shape : shapes_) {
      if (shape.inside(x, y)) {
        value = shape.alpha;
      }
    }
    return value;
  }

 private:
  struct Shape {
    Inside inside;
    float alpha;
  };
  std::vector<Shape> shapes_;
};

Inside Polygon(Corners corners) {
  Inside shape;
  // Starts inverted so that the corners pull the box around themselves. This has to happen before
  // the corners are moved into the test below.
  shape.x0 = shape.y0 = DESIGN, shape.x1 = shape.y1 = 0;
  for (auto [x, y] : corners) {
    shape.x0 = std::min(shape.x0, x), shape.x1 = std::max(shape.x1, x);
    shape.y0 = std::min(shape.y0, y), shape.y1 = std::max(shape.y1, y);
  }
  shape.test = [corners = std::move(corners)](float x, float y) {
    return InsideConvex(corners, x, y);
  };
  return shape;
}
Inside Box(float x0, float y0, float x1, float y1) {
  return {[](float, float) { return true; }, x0, y0, x1, y1};
}
Inside Disc(float cx, float cy, float r) {
  return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
          cx - r, cy - r, cx + r, cy + r};
}
Inside Ring(float cx, float cy, float inner, float outer) {
  return {[=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d >= inner && d <= outer;
          },
          cx - outer, cy - outer, cx + outer, cy + outer};
}
// A ring between degrees `from` and `to`, counted from +x towards the top.
Inside Arc(float cx, float cy, float inner, float outer, float from, float to) {
  return {[=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            // The y difference is flipped because the grid's y runs down. The angle lies between
            // -180 and 180, so `from` and `to` must too, with `from` the smaller: -40 to 40 opens
            // to the right, 0 to 180 is the upper half.
            const float a = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi_v<float>;
            return d >= inner && d <= outer && a >= from && a <= to;
          },
          cx - outer, cy - outer, cx + outer, cy + outer};
}
// A stroke of `width` with round ends.
Inside Line(float x0, float y0, float x1, float y1, float width) {
  return {[=](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0;
            // The nearest point of the stroke as a share of its length; the clamp to 0 and 1 makes
            // the round ends. For the line from (100, 52) to (100, 90) with width 8, the point
            // (102, 93) clamps to the lower end, 3.6 away, and is inside. The two ends must
            // differ, since the squared length is the divisor.
            const float t =
                std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
          },
          std::min(x0, x1) - width / 2, std::min(y0, y1) - width / 2, std::max(x0, x1) + width / 2,
          std::max(y0, y1) + width / 2};
}
Inside Mirrored(Inside inside) {
  // The left and right limits swap as they are mirrored: 10 to 58 becomes 70 to 118. They are read
  // here, before the shape is moved into the test.
  Inside mirrored{nullptr, DESIGN - inside.x1, inside.y0, DESIGN - inside.x0, inside.y1};
  mirrored.test = [inside = std::move(inside)](float x, float y) { return inside(DESIGN - x, y); };
  return mirrored;
}
// The part of a shape inside a box.
Inside Clipped(Inside inside, float x0, float y0, float x1, float y1) {
  // If the two boxes do not meet, the limits end up inverted and the shape accepts nothing.
  inside.x0 = std::max(inside.x0, x0), inside.y0 = std::max(inside.y0, y0);
  inside.x1 = std::min(inside.x1, x1), inside.y1 = std::min(inside.y1, y1);
  return inside;
}

Symbol Arrow(bool right) {
  Inside head = Polygon({{10, 64}, {58, 18}, {58, 110}});
  // Begins at 56, two units inside the head, so no gap shows between them.
  Inside shaft = Box(56, 46, 116, 82);
  Symbol s;
  if (right) {
    s.Add(Mirrored(std::move(head))).Add(Mirrored(std::move(shaft)));
  } else {
    s.Add(std::move(head)).Add(std::move(shaft));
  }
  return s;
}

Symbol Lamp(bool high) {
  Symbol s;
  s.Add(Clipped(Disc(48, 64, 36), 0, 0, 48, DESIGN)).Add(Box(48, 28, 58, 100));
  for (int i = 0; i < 4; ++i) {
    // The rays start at 34, 54, 74 and 94. High beam keeps them level, low beam drops each by 14
    // towards its right end.
    const float y = 34 + static_cast<float>(i) * 20;
    s.Add(Line(72, y, 116, high ? y : y + 14, 9));
  }
  return s;
}

// A car from the side, nose to the right, with its hood (front) or trunk (back) lid raised.
Symbol CarWithLid(bool front) {
  Symbol s;
  // The order matters: the window is cut out of the cabin before its pillar is put back, and the
  // wheel arches are cut before the wheels go in. An arch of 17 around a wheel of 12 leaves a
  // clear gap of 5.
  s.Add(Box(8, 60, 120, 92))
      .Add(Polygon({{32, 62}, {46, 34}, {84, 34}, {98, 62}}))
      .Erase(Polygon({{44, 58}, {52, 42}, {78, 42}, {86, 58}}))
      .Add(Box(62, 40, 68, 60))
      .Erase(Disc(34, 94, 17))
      .Erase(Disc(96, 94, 17))
      .Add(Disc(34, 94, 12))
      .Add(Disc(96, 94, 12));
  if (front) {
    // Clears the corner of the body first, then draws the raised lid as a slanted stroke hinged
    // near the cut.
    s.Erase(Box(100, 52, 128, 66)).Add(Line(98, 60, 122, 26, 8));
  } else {
    s.Erase(Box(0, 52, 30, 66)).Add(Line(30, 60, 6, 26, 8));
  }
  return s;
}

// A value without a case gives an empty symbol, which renders as a clear picture.
Symbol Draw(HudIcon icon) {
  Symbol s;
  switch (icon) {
    case HudIcon::BLINKER_LEFT:
      return Arrow(false);
    case HudIcon::BLINKER_RIGHT:
      return Arrow(true);
    case HudIcon::HAZARD:
      s.Add(Polygon({{64, 10}, {122, 112}, {6, 112}}))
          .Erase(Polygon({{64, 40}, {98, 100}, {30, 100}}));
      return s;
    case HudIcon::LOW_BEAM:
      return Lamp(false);
    case HudIcon::HIGH_BEAM:
      return Lamp(true);
    case HudIcon::HORN:
      s.Add(Box(12, 50, 36, 78))
          .Add(Polygon({{34, 56}, {72, 26}, {72, 102}, {34, 72}}))
          .Add(Arc(72, 64, 18, 27, -40, 40))
          .Add(Arc(72, 64, 36, 45, -40, 40));
      return s;
    case HudIcon::RADIO:
      s.Add(Disc(42, 96, 17))
          .Add(Disc(96, 84, 17))
          .Add(Box(52, 30, 60, 96))
          .Add(Box(106, 18, 114, 84))
          .Add(Polygon({{52, 30}, {114, 16}, {114, 34}, {52, 48}}));
      return s;
    case HudIcon::DOOR:
      s.Add(Polygon({{22, 18}, {82, 18}, {112, 56}, {112, 110}, {22, 110}}))
          .Erase(Polygon({{32, 28}, {78, 28}, {100, 56}, {32, 56}}))
          .Erase(Box(36, 68, 62, 76));
      return s;
    case HudIcon::HOOD:
      return CarWithLid(true);
    case HudIcon::TRUNK:
      return CarWithLid(false);
    case HudIcon::FUEL:
      s.Add(Box(22, 20, 74, 108))
          .Erase(Box(32, 30, 64, 56))
          .Add(Box(14, 104, 82, 116))
          .Add(Line(74, 36, 100, 52, 8))
          .Add(Line(100, 52, 100, 90, 8))
          .Add(Line(100, 90, 86, 96, 8));
      return s;
    case HudIcon::NOZZLE:
      s.Add(Line(12, 40, 60, 50, 12))
          .Add(Box(54, 34, 100, 62))
          .Add(Polygon({{78, 34}, {100, 34}, {114, 102}, {92, 108}}))
          .Add(Line(66, 68, 78, 90, 8))
          .Add(Line(78, 90, 90, 90, 8));
      return s;
    case HudIcon::PAUSE:
      s.Add(Box(32, 22, 56, 106)).Add(Box(72, 22, 96, 106));
      return s;
    case HudIcon::HINT:
      s.Add(Disc(64, 50, 34))
          .Add(Polygon({{44, 70}, {84, 70}, {78, 92}, {50, 92}}))
          .Add(Box(50, 96, 78, 103))
          .Add(Box(54, 107, 74, 114));
      return s;
    case HudIcon::DISC:
      s.Add(Disc(64, 64, 62));
      return s;
    case HudIcon::RING:
      // The faint fill comes first, so the solid rim replaces it: a point 30 from the centre has
      // opacity 0.35, one at 60 has 1.
      s.Add(Disc(64, 64, 62), 0.35f).Add(Ring(64, 64, 55, 62));
      return s;
    case HudIcon::ARROW:
      s.Add(Polygon({{26, 14}, {118, 64}, {26, 114}}))
          .Erase(Polygon({{26, 14}, {52, 64}, {26, 114}}));
      return s;
    case HudIcon::AVATAR:
      // The shoulders are the top of a large disc, cut off at 108. That disc reaches down to 164,
      // and the disc variant samples beyond the grid to about 167, so the erased box has to run
      // past 128.
      s.Add(Disc(64, 42, 25)).Add(Disc(64, 118, 46)).Erase(Box(0, 108, 128, 200));
      return s;
    case HudIcon::BAT:
      // Thin at the grip (bottom left), thick at the barrel, with a knob.
      s.Add(Polygon({{22, 98}, {30, 106}, {108, 38}, {92, 22}}))
          .Add(Disc(100, 30, 12))
          .Add(Disc(22, 106, 9));
      return s;
    case HudIcon::CROWBAR:
      // A straight bar with a flat chisel end and a hooked claw at the top.
      s.Add(Line(30, 108, 86, 30, 11))
          .Add(Arc(72, 30, 10, 21, 0, 180))
          .Add(Polygon({{24, 104}, {16, 118}, {38, 116}}));
      return s;
  }
  return s;
}

struct Sample {
  float r, g, b, a;  // premultiplied
};

// Averages SAMPLES x SAMPLES samples of `at` (a point of the design grid to a colour) per pixel.
template <class At>
Icon Render(int size, const At& at) {
  Icon icon;
  icon.width = icon.height = size;
  icon.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  // The distance between samples in grid units: 0.25 for a 128-pixel icon, 0.5 for one of 64.
  const float step = DESIGN / static_cast<float>(size * SAMPLES);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Sample sum{0, 0, 0, 0};
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const Sample c = at((static_cast<float>(x * SAMPLES + sx) + 0.5f) * step,
                              (static_cast<float>(y * SAMPLES + sy) + 0.5f) * step);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      const float n = SAMPLES * SAMPLES;
      const size_t pixel = (static_cast<size_t>(y) * size + x) * 4;
      auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      const float alpha = sum.a / n;
      // Dividing by the summed alpha undoes the premultiplication, so a white edge pixel with half
      // its samples covered stays pure white at alpha 128. A fully clear pixel skips the division
      // by zero and becomes white with alpha 0.
      icon.rgba[pixel] = byte(alpha > 0 ? sum.r / sum.a : 1);
      icon.rgba[pixel + 1] = byte(alpha > 0 ? sum.g / sum.a : 1);
      icon.rgba[pixel + 2] = byte(alpha > 0 ? sum.b / sum.a : 1);
      icon.rgba[pixel + 3] = byte(alpha);
    }
  }
  return icon;
}

// The symbol on a dark disc, for controls over the world.
constexpr float DISC_SYMBOL_SCALE = 0.62f;
// Each channel is multiplied by the alpha of 0.8, as Sample requires; Render divides it out again
// and writes alpha 204.
constexpr Sample DISC_COLOR{0.1f * 0.8f, 0.11f * 0.8f, 0.13f * 0.8f, 0.8f};

}  // namespace

Icon DrawHudSymbol(HudIcon symbol, int size, bool onDisc) {
  const Symbol shapes = Draw(symbol);
  if (!onDisc) {
    return Render(size, [&](float x, float y) {
      const float a = shapes.At(x, y);
      return Sample{a, a, a, a};
    });
  }
  const float centre = DESIGN / 2;
  return Render(size, [&](float x, float y) {
    // Maps the picture point back to the symbol's grid, so dividing by the scale shrinks the
    // symbol about the centre. The grid's right edge at 128 lands at 64 + 64 * 0.62, about 103.7.
    const float a = shapes.At(centre + (x - centre) / DISC_SYMBOL_SCALE,
                              centre + (y - centre) / DISC_SYMBOL_SCALE);
    if (a > 0) {
      return Sample{a, a, a, a};
    }
    // The radius of 62 leaves 2 units clear all round, so the disc's smoothed edge is not cut by
    // the picture's border.
    const bool inDisc = std::hypot(x - centre, y - centre) <= centre - 2;
    return inDisc ? DISC_COLOR : Sample{0, 0, 0, 0};
  });
}

}  // namespace icons
