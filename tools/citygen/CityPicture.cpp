/*
 * Draws a city layout as a top-down RGB picture and writes pictures out as PNG files. DrawCity
 * sizes a canvas from the layout's bounds, paints the layers from the ground up, then moves the
 * finished pixels out of the canvas. Nothing is blended: a later fill replaces what lies beneath
 * it, so the order of the drawing steps decides what stays visible. Shapes arrive in world units
 * and are scaled to pixels inside the canvas, while text is placed directly in pixels.
 */
#include "tools/citygen/CityPicture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/layout/CityPalette.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace citygen {
namespace {

using content::LayoutRect;

struct Rgb {
  std::uint8_t r, g, b;
};

// Drops alpha, because the canvas overwrites pixels and has no use for it.
constexpr Rgb Opaque(content::Rgba8 c) {
  return {c.r, c.g, c.b};
}

constexpr Rgb GRASS = Opaque(content::palette::GRASS);
constexpr Rgb PARK = Opaque(content::palette::PARK);
constexpr Rgb WATER = Opaque(content::palette::WATER);
constexpr Rgb DEEP_WATER = Opaque(content::palette::DEEP_WATER);
constexpr Rgb LOT = Opaque(content::palette::LOT);
constexpr Rgb ROAD = Opaque(content::palette::ROAD);
// Colour of the stripes only; the crossing beneath them is filled with ROAD.
constexpr Rgb CROSSING = Opaque(content::palette::MARKING);
constexpr Rgb PAVEMENT = Opaque(content::palette::PAVEMENT);
constexpr Rgb WALL = Opaque(content::palette::WALL);
constexpr Rgb TREE = Opaque(content::palette::TREE_CROWN);
constexpr Rgb LABEL{255, 255, 255};
constexpr Rgb OUTLINE{20, 20, 20};

class Canvas {
 public:
  // The requested pixel count sets the width, and the height follows from the bounds' proportions:
  // bounds of 800 by 600 at 1200 pixels give a scale of 1.5 and a height of 900. The bounds' width
  // must be above zero, as the scale divides by it.
  Canvas(const content::CityLayout& layout, int pixels)
      : bounds_(layout.bounds), scale_(static_cast<float>(pixels) / layout.bounds.width) {
    picture_.width = pixels;
    picture_.height = static_cast<int>(std::lround(layout.bounds.depth * scale_));
    picture_.rgb.assign(static_cast<size_t>(picture_.width * picture_.height) * 3, 0);
  }

  // The bounds' x and z are their centre, so half the size is taken off to reach the edge. Y is
  // flipped: the largest world z lands on row 0, at the top.
  float X(float worldX) const { return (worldX - (bounds_.x - bounds_.width / 2)) * scale_; }
  float Y(float worldZ) const { return ((bounds_.z + bounds_.depth / 2) - worldZ) * scale_; }
  float Scale() const { return scale_; }

  // Pixels outside the picture are dropped here, so the shape and text loops may run past the
  // edges without checks of their own.
  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) {
      return;
    }
    size_t at = (static_cast<size_t>(y) * picture_.width + x) * 3;
    picture_.rgb[at] = c.r;
    picture_.rgb[at + 1] = c.g;
    picture_.rgb[at + 2] = c.b;
  }

  // Every pixel whose centre lies in the (turned) rect; `pattern` may skip some.
  template <class Pattern>
  void Fill(const LayoutRect& r, Rgb c, Pattern&& pattern) {
    // Half the diagonal reaches the corners at any yaw, so the pixel box built from it holds the
    // whole turned rect.
    float radius = std::hypot(r.width, r.depth) / 2;
    int x0 = static_cast<int>(std::floor(X(r.x - radius))), x1 = static_cast<int>(X(r.x + radius));
    int y0 = static_cast<int>(std::floor(Y(r.z + radius))), y1 = static_cast<int>(Y(r.z - radius));
    float yaw = r.yaw * 3.14159265f / 180, cs = std::cos(yaw), sn = std::sin(yaw);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float wx = (bounds_.x - bounds_.width / 2) + (static_cast<float>(x) + 0.5f) / scale_;
        float wz = (bounds_.z + bounds_.depth / 2) - (static_cast<float>(y) + 0.5f) / scale_;
        float dx = wx - r.x, dz = wz - r.z;
        // At a yaw of 90 degrees cs is 0 and sn is 1, so a point 3 units along world x gets v = 3
        // and is tested against the depth. The pattern receives these same offsets, in world units
        // from the rect's centre, so it turns with the rect.
        float u = dx * cs - dz * sn, v = dx * sn + dz * cs;  // into the rect's own axes
        if (std::abs(u) <= r.width / 2 && std::abs(v) <= r.depth / 2 && pattern(u, v)) {
          Put(x, y, c);
        }
      }
    }
  }
  void Fill(const LayoutRect& r, Rgb c) {
    Fill(r, c, [](float, float) { return true; });
  }
  // The centre is in world units but the radius is in pixels, which lets callers set a minimum
  // size on small pictures.
  void Disc(float wx, float wz, float radiusPixels, Rgb c) {
    int cx = static_cast<int>(X(wx)), cy = static_cast<int>(Y(wz));
    int r = static_cast<int>(std::ceil(radiusPixels));
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        if (static_cast<float>(x * x + y * y) <= radiusPixels * radiusPixels) {
          Put(cx + x, cy + y, c);
        }
      }
    }
  }
  // Text from stb_easy_font's quads, `size` pixels per font unit, with a dark outline.
  void Text(float px, float py, const std::string& text, int size) {
    std::vector<char> buffer(text.size() * 300 + 1000);
    // stb_easy_font_print takes a non-const char pointer, hence the copy.
    std::string copy = text;
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                    static_cast<int>(buffer.size()));
    // Must match the 16 bytes stb_easy_font writes for each vertex, four vertices to a quad.
    struct Vertex {
      float x, y, z;
      unsigned char color[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer.data());
    // The outline pass covers the whole text before the label pass, so one letter's outline can't
    // cut into its neighbour. The passes are told apart by red alone, so OUTLINE and LABEL must
    // differ in that channel.
    for (Rgb c : {OUTLINE, LABEL}) {
      int grow = c.r == OUTLINE.r ? 1 : 0;
      for (int q = 0; q < quads; ++q) {
        const Vertex* quad = v + q * 4;
        // Corners 0 and 2 of a quad are opposite, top left and bottom right, which is enough for
        // an upright box.
        int x0 = static_cast<int>(px + quad[0].x * size) - grow;
        int y0 = static_cast<int>(py + quad[0].y * size) - grow;
        int x1 = static_cast<int>(px + quad[2].x * size) + grow;
        int y1 = static_cast<int>(py + quad[2].y * size) + grow;
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            Put(x, y, c);
          }
        }
      }
    }
  }

  // Moves the pixels out, so this must be the last call on the canvas.
  CityPicture Take() { return std::move(picture_); }

 private:
  LayoutRect bounds_;
  float scale_;
  CityPicture picture_;
};

Rgb Shade(float height, int palette) {
  // Taller buildings read lighter.
  const auto& colours = content::palette::BUILDINGS;
  Rgb base = Opaque(
      colours[static_cast<size_t>(std::clamp(palette, 0, static_cast<int>(colours.size()) - 1))]);
  // A height of 36 gives factor 1.0, and from 72 up it stays at 1.3. A channel of 220 would then
  // reach 286, so the result is clamped to 255 before the narrowing cast.
  float f = std::clamp(0.7f + height / 120.0f, 0.7f, 1.3f);
  auto channel = [f](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
  };
  return {channel(base.r), channel(base.g), channel(base.b)};
}

// An empty result means no label. Only index 0 of the garage and dealer places is named, so a row
// of them gets one text.
std::string Label(const content::LayoutPlace& p) {
  namespace place = content::place;
  if (p.kind == place::GARAGE && p.index == 0) {
    return "Garage";
  }
  if (p.kind == place::DEALER && p.index == 0) {
    return "Dealer";
  }
  if (p.kind == place::GAS_STATION) {
    return "Gas station";
  }
  if (p.kind == place::CAR_SERVICE) {
    return "Car service";
  }
  if (p.kind == place::POLICE_POST) {
    return "Police";
  }
  if (p.kind == place::CASH_MACHINE) {
    return "ATM";
  }
  if (p.kind == place::RACE_START) {
    return "Race start";
  }
  if (p.kind == place::MISSION_START && p.name.find("Race") == std::string::npos) {
    // Keeps what follows the first underscore, so "Start_Taxi" gives "Taxi". Without an
    // underscore, npos + 1 wraps to 0 and the whole name is kept.
    return p.name.substr(p.name.find('_') + 1);
  }
  return {};
}

Rgb PlaceColour(const content::LayoutPlace& p) {
  namespace place = content::place;
  if (p.kind == place::POLICE_POST) {
    return {40, 80, 230};
  }
  if (p.kind == place::CASH_MACHINE) {
    return {40, 200, 80};
  }
  if (p.kind == place::MISSION_START || p.kind == place::RACE_START) {
    return {250, 200, 30};
  }
  if (p.kind == place::MISSION_FINISH) {
    return {250, 130, 30};
  }
  return {230, 50, 50};
}

}  // namespace

// Packs the pixel as 0xRRGGBB, so 40, 80, 230 gives 0x2850E6. There is no range check: x and y
// must lie inside the picture.
std::uint32_t CityPicture::Pixel(int x, int y) const {
  size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return (static_cast<std::uint32_t>(rgb[at]) << 16) |
         (static_cast<std::uint32_t>(rgb[at + 1]) << 8) | rgb[at + 2];
}

CityPicture DrawCity(const content::CityLayout& layout, int pixels, bool labels) {
  namespace surface = content::surface;
  Canvas canvas(layout, pixels);
  // Lower layers first.
  const std::pair<std::string_view, Rgb> order[] = {
      {surface::GROUND, GRASS},     {surface::PARK, PARK}, {surface::LAKEBED, WATER},
      {surface::LOT, LOT},          {surface::ROAD, ROAD}, {surface::CROSSING, ROAD},
      {surface::PAVEMENT, PAVEMENT}};
  // The table drives the outer loop, so the order of surfaces in the layout matters only within
  // one kind.
  for (auto [kind, colour] : order) {
    for (const content::LayoutSurface& s : layout.surfaces) {
      if (s.kind != kind) {
        continue;
      }
      canvas.Fill(s.rect, colour);
      if (kind == surface::CROSSING) {
        // Zebra stripes across the walking direction: along the rect's longer side.
        bool alongWidth = s.rect.width > s.rect.depth;
        canvas.Fill(s.rect, CROSSING, [alongWidth](float u, float v) {
          float t = alongWidth ? u : v;
          // Stripes are half a unit wide, centred on whole units: t = 0 gives 0.25 and is painted,
          // t = 0.5 gives 0.75 and is not. The abs keeps fmod from going negative, so both halves
          // match.
          return std::fmod(std::abs(t) + 0.25f, 1.0f) < 0.5f;
        });
      }
    }
  }
  for (const content::LayoutWater& w : layout.waters) {
    canvas.Fill(w.rect, w.deep ? DEEP_WATER : WATER);
  }
  for (const content::LayoutSurface& s : layout.surfaces) {
    // The bridge deck lies over the water.
    bool paved =
        s.kind == surface::ROAD || s.kind == surface::CROSSING || s.kind == surface::PAVEMENT;
    // Paved surfaces reaching below -0.5 are painted again, since the water pass has just covered
    // them; the others keep their first fill.
    if (paved && s.bottom < -0.5f) {
      canvas.Fill(s.rect, s.kind == surface::PAVEMENT ? PAVEMENT : ROAD);
    }
  }
  for (const content::LayoutSolid& s : layout.solids) {
    canvas.Fill(s.rect,
                s.kind == content::solid::BUILDING ? Shade(s.top - s.bottom, s.palette) : WALL);
  }
  for (const content::LayoutTree& t : layout.trees) {
    canvas.Disc(t.position.x, t.position.z, t.crownRadius * canvas.Scale(), TREE);
  }
  for (const content::LayoutPlace& p : layout.places) {
    // The dark disc goes first and is larger, leaving a rim around the coloured dot. At scale 0.5
    // both minimums apply, 2 and 1.5 pixels; at scale 4 the radii are 6 and 4.4.
    canvas.Disc(p.position.x, p.position.z, std::max(2.0f, 1.5f * canvas.Scale()), OUTLINE);
    canvas.Disc(p.position.x, p.position.z, std::max(1.5f, 1.1f * canvas.Scale()), PlaceColour(p));
  }
  if (labels) {
    for (const content::LayoutPlace& p : layout.places) {
      std::string label = Label(p);
      if (label.empty()) {
        continue;
      }
      // Right of the dot, or left of it where the label would run off the picture.
      float width = static_cast<float>(stb_easy_font_width(label.data()) * 2);
      float x = canvas.X(p.position.x) + 5;
      // With 1000 pixels, a dot at 960 and a width of 60, the text would end at 1025, so it starts
      // at 895 and ends 5 pixels left of the dot.
      if (x + width > static_cast<float>(pixels)) {
        x = canvas.X(p.position.x) - 5 - width;
      }
      canvas.Text(x, canvas.Y(p.position.z) - 6, label, 2);
    }
  }
  return canvas.Take();
}

bool WritePngFile(const std::filesystem::path& file, int width, int height, int channels,
                  const std::uint8_t* pixels) {
  // An empty size is refused before stb is called, and takes the same log and false result as a
  // failed write. Rows must be tightly packed, as the stride passed is width * channels.
  if (width <= 0 || height <= 0 ||
      stbi_write_png(file.string().c_str(), width, height, channels, pixels, width * channels) ==
          0) {
    engine::Log::Error("citygen: could not write the picture " + file.string());
    return false;
  }
  return true;
}

bool WritePng(const CityPicture& picture, const std::filesystem::path& file) {
  return WritePngFile(file, picture.width, picture.height, 3, picture.rgb.data());
}

}  // namespace citygen
