/*
 * Paints the city's textures in code, pixel by pixel, when one is first asked for by name. A
 * recipe ties a name to the metres one tile covers, its size in pixels and a paint function from a
 * point (u, v) of the tile to a colour. Get finds the recipe, Make runs its function over the
 * pixels, and the finished texture is kept for later calls. The paint functions are built from
 * noise, grid lines and simple shape tests. Lit variants use the same shapes as their daytime
 * partners and the same tile, so the glow falls on the painted windows and lamps.
 */
#include "content/parts/CityTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/render/TextureNoise.h"

namespace content {
namespace {

using engine::Color;
using engine::TextureNoise;

// Side of the larger textures in pixels. Asphalt and Roof also multiply u and v by it to get one
// hash per pixel, so their grain matches only a texture of this size.
constexpr int SIZE = 256;

// The name is a view, so the text behind it must outlive the recipe. The tile is in metres, width
// and height are in pixels.
struct Recipe {
  std::string_view name;
  engine::Vector2 tile;
  int width, height;
  // (u, v) in [0, 1) over the tile, v up.
  std::function<Color(float u, float v)> paint;
};

Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

// The clamp lets callers pass a weight outside 0 to 1 and still get a colour between the two.
Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// Leaves alpha alone. A factor above 1 may push a channel past 1; Byte cuts that off when the
// pixel is stored.
Color Shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// The period is both the scale and the wrap length, so u or v going from 0 to 1 covers one whole
// period of the noise.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
  return TextureNoise::Fbm(u * static_cast<float>(period), v * static_cast<float>(period), period,
                           octaves, seed);
}

// Distance in tile units from the nearest line of a grid of `n` cells.
float GridLine(float t, int n) {
  // With n = 4 and t = 0.26, f is 1.04, the line is 0.04 cells away, and the result is 0.01 of the
  // tile. Dividing by n keeps joint widths independent of the cell count.
  float f = t * static_cast<float>(n);
  float d = f - std::floor(f);
  return std::min(d, 1 - d) / static_cast<float>(n);
}

Color Asphalt(float u, float v) {
  float grain = Fbm(u, v, 48, 3, 11);
  float patches = Fbm(u, v, 4, 3, 12);
  // One hash per pixel; those above 0.97 become light stones.
  float speck = TextureNoise::Hash(static_cast<int>(u * SIZE), static_cast<int>(v * SIZE), 13);
  Color c = Mix(Rgb(52, 53, 56), Rgb(78, 78, 80), grain);
  c = Shade(c, 0.85f + 0.3f * patches);
  return speck > 0.97f ? Mix(c, Rgb(130, 128, 124), 0.6f) : c;
}

Color Pavement(float u, float v) {
  constexpr int SLABS = 4;
  int cx = static_cast<int>(u * SLABS), cy = static_cast<int>(v * SLABS);
  // The hash takes the slab's column and row, so a whole slab shares one tone. Four slabs over a
  // 2.4 m tile make each 0.6 m wide.
  float tone = 0.9f + 0.15f * TextureNoise::Hash(cx, cy, 21);
  Color c = Shade(Mix(Rgb(168, 164, 156), Rgb(190, 186, 178), Fbm(u, v, 32, 2, 22)), tone);
  float joint = std::min(GridLine(u, SLABS), GridLine(v, SLABS));
  // The limit counts on both sides of the line: 0.006 of 2.4 m is about 1.4 cm each way.
  return joint < 0.006f ? Shade(c, 0.6f) : c;
}

Color Kerb(float u, float v) {
  // One block per 1 m tile, so the joint falls on the tile's own edge, half of it on either side.
  constexpr int BLOCKS = 1;
  float tone = 0.92f + 0.1f * TextureNoise::Hash(static_cast<int>(u * BLOCKS), 0, 31);
  Color c = Shade(Mix(Rgb(175, 175, 172), Rgb(205, 204, 200), Fbm(u, v, 16, 3, 32)), tone);
  return GridLine(u, BLOCKS) < 0.01f ? Shade(c, 0.65f) : c;
}

Color Grass(float u, float v) {
  float broad = Fbm(u, v, 4, 3, 41);
  float blades = Fbm(u, v, 64, 2, 42);
  Color c = Mix(Rgb(70, 112, 48), Rgb(104, 140, 62), broad);
  c = Shade(c, 0.8f + 0.35f * blades);
  // Dry patches appear only where this noise exceeds 0.65; at 0.85 the weight is 0.2 * 1.5 = 0.3.
  return Mix(c, Rgb(120, 112, 70), std::max(0.0f, Fbm(u, v, 8, 2, 43) - 0.65f) * 1.5f);
}

Color Concrete(float u, float v) {
  Color c = Mix(Rgb(140, 140, 136), Rgb(165, 164, 160), Fbm(u, v, 24, 3, 51));
  c = Shade(c, 0.9f + 0.15f * Fbm(u, v, 3, 2, 52));
  // Two cells over 8 m give panels of 4 m.
  float joint = std::min(GridLine(u, 2), GridLine(v, 2));
  return joint < 0.003f ? Shade(c, 0.7f) : c;
}

Color Roof(float u, float v) {
  float gravel = TextureNoise::Hash(static_cast<int>(u * SIZE), static_cast<int>(v * SIZE), 61);
  Color c = Mix(Rgb(88, 86, 84), Rgb(120, 118, 112), Fbm(u, v, 8, 3, 62));
  return Shade(c, 0.85f + 0.25f * gravel);
}

Color Paint(float u, float v) {
  float wear = Fbm(u, v, 12, 3, 71);
  // Paint stays clean up to a wear of 0.55; at 0.75 it is mixed half way to grey.
  return Mix(Rgb(240, 240, 232), Rgb(150, 150, 150), std::max(0.0f, wear - 0.55f) * 2.5f);
}

// A window grid of `bays` x `floors` cells. Lit windows glow in the emission map (`lit`).
struct FacadeStyle {
  // Columns and rows of windows in one tile.
  int bays, floors;
  float left, right, bottom, top;  // window within its cell, in cell units
  Color wall, wallDark, frame;
  int mullions;  // vertical bars across a window
};

const FacadeStyle FACADES[CityTextures::FACADE_STYLES] = {
    // Flats: rendered walls, small windows with sills.
    {4, 4, 0.28f, 0.72f, 0.3f, 0.82f, Rgb(236, 230, 220), Rgb(214, 207, 196), Rgb(70, 66, 62), 1},
    // Offices: bands of glass between thin floor slabs.
    {4, 4, 0.04f, 0.96f, 0.22f, 0.94f, Rgb(222, 224, 228), Rgb(200, 203, 208), Rgb(90, 94, 100), 2},
    // Old blocks: tall narrow windows in darker masonry.
    {4, 4, 0.33f, 0.67f, 0.2f, 0.85f, Rgb(210, 196, 180), Rgb(176, 160, 146), Rgb(60, 52, 46), 0},
};

// Facade and FacadeLit both ask this, which keeps the glow inside the painted openings.
bool InWindow(const FacadeStyle& s, float cu, float cv) {
  return cu > s.left && cu < s.right && cv > s.bottom && cv < s.top;
}

Color Facade(const FacadeStyle& s, std::uint32_t seed, float u, float v) {
  // The whole part of fu and fv names the window, the fraction is the place within its cell. With
  // 4 bays, u = 0.3 gives fu = 1.2: bay 1, 0.2 of the way across, which is still wall for the
  // flats, whose windows start at 0.28.
  float fu = u * static_cast<float>(s.bays), fv = v * static_cast<float>(s.floors);
  float cu = fu - std::floor(fu), cv = fv - std::floor(fv);
  Color wall = Mix(s.wall, s.wallDark, Fbm(u, v, 16, 3, seed));
  if (seed == 102) {  // masonry courses
    float course = std::fmod(v * 64, 1.0f);
    wall = course < 0.08f ? Shade(wall, 0.85f) : wall;
  }
  if (!InWindow(s, cu, cv)) {
    // A strip just under the window, 0.05 of a cell high and reaching 0.03 past each side.
    bool sill =
        cv > s.bottom - 0.05f && cv <= s.bottom && cu > s.left - 0.03f && cu < s.right + 0.03f;
    return sill ? Rgb(200, 200, 196) : wall;
  }
  // Distance to the nearest window edge; the outer 0.025 of a cell is frame.
  float border = std::min({cu - s.left, s.right - cu, cv - s.bottom, s.top - cv});
  if (border < 0.025f) {
    return s.frame;
  }
  if (s.mullions > 0) {
    // Counts panes from the left edge, so whole numbers mark the bars: two mullions put them at
    // 1/3 and 2/3 of the width. The tolerance grows with the pane count, which keeps a bar at 3%
    // of the window's width to each side however many there are.
    float across = (cu - s.left) / (s.right - s.left) * static_cast<float>(s.mullions + 1);
    if (std::abs(across - std::round(across)) < 0.03f * static_cast<float>(s.mullions + 1)) {
      return s.frame;
    }
  }
  // Glass: the sky's reflection, lighter towards the top, a little different per window.
  float window = TextureNoise::Hash(static_cast<int>(fu), static_cast<int>(fv), seed + 7);
  // The weights 0.7 and 0.3 add up to 1, so height sets the main gradient and the hash only shifts
  // it from window to window.
  float height = (cv - s.bottom) / (s.top - s.bottom);
  return Mix(Rgb(40, 52, 66), Rgb(120, 140, 160), height * 0.7f + window * 0.3f);
}

Color FacadeLit(const FacadeStyle& s, std::uint32_t seed, float u, float v) {
  float fu = u * static_cast<float>(s.bays), fv = v * static_cast<float>(s.floors);
  float cu = fu - std::floor(fu), cv = fv - std::floor(fv);
  if (!InWindow(s, cu, cv)) {
    return Rgb(0, 0, 0);
  }
  // One number does two jobs: above 0.3 the window stays dark, and below that it sets the
  // brightness, from 0.45 to 0.75. The seed offsets differ from the one in Facade so that glow and
  // glass tint are drawn separately.
  float pick = TextureNoise::Hash(static_cast<int>(fu), static_cast<int>(fv), seed + 9);
  if (pick > 0.3f) {
    return Rgb(0, 0, 0);
  }
  float warm = TextureNoise::Hash(static_cast<int>(fu), static_cast<int>(fv), seed + 10);
  // Squaring leans the mix towards the warm colour: 0.5 becomes 0.25.
  return Shade(Mix(Rgb(255, 190, 110), Rgb(200, 215, 255), warm * warm), 0.45f + pick);
}

// A shop front 8 m wide and 4 m tall: a fascia band, a wide window and a door.
Color Shop(float u, float v, bool lit) {
  // Everything above 0.82 is the sign band, about the top 0.7 m. The letters are plain strokes,
  // one every 0.2 m, as u * 40 steps 40 times over 8 m.
  if (v > 0.82f) {
    Color fascia = Rgb(60, 66, 74);
    bool letters =
        v > 0.87f && v < 0.95f && u > 0.25f && u < 0.75f && std::fmod(u * 40, 1.0f) < 0.6f;
    return lit       ? (letters ? Rgb(255, 240, 200) : Rgb(0, 0, 0))
           : letters ? Rgb(235, 230, 210)
                     : fascia;
  }
  // The door counts as glass too, so by day it has the window's gradient; only the lit variant
  // gives it a colour of its own.
  bool door = u > 0.78f && u < 0.92f && v < 0.7f;
  bool glass = (u > 0.06f && u < 0.72f && v > 0.12f && v < 0.76f) || door;
  if (!glass) {
    return lit ? Rgb(0, 0, 0) : Mix(Rgb(120, 116, 110), Rgb(150, 146, 140), Fbm(u, v, 16, 2, 81));
  }
  if (lit) {
    return door ? Rgb(150, 140, 110) : Rgb(230, 210, 160);
  }
  return Mix(Rgb(36, 46, 56), Rgb(110, 126, 140), v);
}

// Two lamps per tile along v and one across u, centred at a quarter of the width. CanopyUnder and
// CanopyLit share the test.
bool CanopyLamp(float u, float v) {
  return std::abs(u - 0.25f) < 0.08f && std::fmod(v * 2, 1.0f) < 0.2f;
}

Color CanopyUnder(float u, float v) {
  // Panels of 2 m by 1 m on the 4 m tile.
  float seam = std::min(GridLine(u, 2), GridLine(v, 4));
  Color c = Mix(Rgb(228, 228, 224), Rgb(245, 245, 242), Fbm(u, v, 8, 2, 91));
  return CanopyLamp(u, v) ? Rgb(255, 255, 245) : seam < 0.006f ? Shade(c, 0.75f) : c;
}

Color CanopyLit(float u, float v) {
  return CanopyLamp(u, v) ? Rgb(255, 250, 235) : Rgb(0, 0, 0);
}

// The canopy's edge: a red band with a white stripe (4 m long, the edge's height tall).
Color CanopyFascia(float, float v) {
  // Only v matters, so the band runs unbroken along the edge; the lowest 0.15 is a dark rim.
  if (v > 0.4f && v < 0.55f) {
    return Rgb(245, 245, 240);
  }
  return v < 0.15f ? Rgb(60, 60, 64) : Rgb(200, 30, 34);
}

// A pump's face (one face of a unit box): a display, a price panel, a logo band.
Color PumpFace(float u, float v) {
  if (v > 0.7f && v < 0.9f && u > 0.15f && u < 0.85f) {
    bool digit = v > 0.74f && v < 0.86f && std::fmod(u * 12, 1.0f) < 0.6f && u > 0.2f && u < 0.8f;
    return digit ? Rgb(120, 255, 140) : Rgb(20, 30, 24);
  }
  if (v > 0.45f && v < 0.62f && u > 0.2f && u < 0.8f) {
    return Rgb(235, 235, 230);
  }
  if (v < 0.1f) {
    return Rgb(50, 50, 54);
  }
  return Rgb(210, 40, 40);
}

Color PumpLit(float u, float v) {
  Color face = PumpFace(u, v);
  // The limits must match the display's in PumpFace, or the glow would cut into the display or
  // spill onto the body.
  return v > 0.7f && v < 0.9f && u > 0.15f && u < 0.85f ? face : Rgb(0, 0, 0);
}

// A number plate across a unit face: white with a blue band and a border.
Color Plate(float u, float v) {
  if (u < 0.1f) {
    return Rgb(30, 60, 160);
  }
  // Tested after the blue band, so the band reaches the plate's edge without a border.
  float border = std::min({u, 1 - u, v, 1 - v});
  if (border < 0.05f) {
    return Rgb(30, 30, 30);
  }
  // The number itself is the car's plate text, drawn over the plate.
  return Rgb(242, 242, 236);
}

// A wheel seen side on (a unit face): tyre ring, spokes, hub.
Color Rim(float u, float v) {
  // Moves the centre to (0, 0) with the face's sides at 1. The corners lie beyond 0.72 and take
  // the tyre colour.
  float x = u * 2 - 1, y = v * 2 - 1;
  float r = std::sqrt(x * x + y * y);
  if (r > 0.72f) {
    return Rgb(24, 24, 24);
  }
  if (r < 0.16f) {
    return Rgb(120, 120, 126);
  }
  float angle = std::atan2(y, x);
  // Five spokes: the angle is scaled to 5 steps per turn, and adding 10.5 keeps the fmod argument
  // positive, since atan2 gives at least -pi and so at least 8 here. At angle 0 the fraction is
  // 0.5, the middle of a spoke. The ring from 0.64 to 0.72 closes them at the outside.
  bool spoke = std::abs(std::fmod(angle * 5 / 6.2831853f + 10.5f, 1.0f) - 0.5f) < 0.16f;
  return spoke || r > 0.64f ? Rgb(205, 206, 212) : Rgb(40, 40, 44);
}

// A pool of lamp light on the ground: white, fading out from the middle.
Color LightPool(float u, float v) {
  float x = u * 2 - 1, y = v * 2 - 1;
  // Only alpha carries the pool. It reaches zero at the middle of each side, so the corners are
  // clear; squaring softens it, leaving 0.25 half way out.
  float fade = std::clamp(1 - std::sqrt(x * x + y * y), 0.0f, 1.0f);
  return {1, 1, 1, fade * fade};
}

// Darkest under the middle, fading out towards a rounded rectangle's edge.
Color ContactShadow(float u, float v) {
  float x = std::abs(u * 2 - 1), y = std::abs(v * 2 - 1);
  // The fourth power makes the contour a square with rounded corners, with 1 at the middle of each
  // side. Alpha is full up to 0.4, a half at 0.7 and zero from 1 on, with a smooth start and end.
  float edge = std::pow(std::pow(x, 4.0f) + std::pow(y, 4.0f), 0.25f);
  float fade = std::clamp((1 - edge) / 0.6f, 0.0f, 1.0f);
  return {1, 1, 1, fade * fade * (3 - 2 * fade)};
}

Color TreeCrown(float u, float v) {
  float leaves = Fbm(u, v, 16, 3, 121);
  return Mix(Rgb(44, 84, 40), Rgb(96, 140, 64), leaves);
}

Color Bark(float u, float v) {
  // The noise is squeezed across and stretched along, 32 cells in u against 4 in v, so the ridges
  // run along v.
  float ridges = Fbm(u * 4, v * 0.5f, 8, 3, 131);
  return Mix(Rgb(60, 44, 30), Rgb(110, 84, 60), ridges);
}

std::vector<Recipe> Recipes() {
  std::vector<Recipe> r = {
      {"Asphalt", {6, 6}, SIZE, SIZE, Asphalt},
      {"Pavement", {2.4f, 2.4f}, SIZE, SIZE, Pavement},
      {"Kerb", {1, 0.5f}, 128, 64, Kerb},
      {"Grass", {5, 5}, SIZE, SIZE, Grass},
      {"Concrete", {8, 8}, SIZE, SIZE, Concrete},
      {"Roof", {8, 8}, SIZE, SIZE, Roof},
      {"Paint", {1.5f, 1.5f}, 64, 64, Paint},
      {"Shop", {8, 4}, SIZE, 128, [](float u, float v) { return Shop(u, v, false); }},
      {"ShopLit", {8, 4}, 128, 64, [](float u, float v) { return Shop(u, v, true); }},
      {"CanopyUnder", {4, 4}, 128, 128, CanopyUnder},
      {"CanopyLit", {4, 4}, 64, 64, CanopyLit},
      {"CanopyFascia", {4, 0.6f}, 64, 32, CanopyFascia},
      {"PumpFace", {1, 1}, 64, 64, PumpFace},
      {"PumpLit", {1, 1}, 32, 32, PumpLit},
      {"Plate", {1, 1}, 64, 16, Plate},
      {"Rim", {1, 1}, 64, 64, Rim},
      {"TreeCrown", {1, 1}, 64, 64, TreeCrown},
      {"LightPool", {1, 1}, 64, 64, LightPool},
      {"ContactShadow", {1, 1}, 64, 64, ContactShadow},
      {"Bark", {1, 1}, 32, 32, Bark},
  };
  for (int i = 0; i < CityTextures::FACADE_STYLES; ++i) {
    const FacadeStyle& s = FACADES[i];
    // Facade compares against 102 to single out style 2, so this base and that test must change
    // together.
    auto seed = static_cast<std::uint32_t>(100 + i);
    // Static because the recipes keep only views of these names. Both arrays need an entry for
    // every facade style.
    static const std::string names[] = {"Facade0", "Facade1", "Facade2"};
    static const std::string lit[] = {"FacadeLit0", "FacadeLit1", "FacadeLit2"};
    // A bay is 3.5 m wide and a floor 3 m high, so 4 by 4 cells cover 14 m by 12 m.
    engine::Vector2 tile{3.5f * static_cast<float>(s.bays), 3.0f * static_cast<float>(s.floors)};
    // Holding the style by reference works because FACADES lives as long as the program.
    r.push_back({names[i], tile, SIZE, SIZE,
                 [&s, seed](float u, float v) { return Facade(s, seed, u, v); }});
    r.push_back(
        {lit[i], tile, 64, 64, [&s, seed](float u, float v) { return FacadeLit(s, seed, u, v); }});
  }
  return r;
}

// Built once, on first use, and never changed afterwards, so pointers from FindRecipe stay valid
// and TileMetres can read the list without the lock in Get.
const std::vector<Recipe>& AllRecipes() {
  static const std::vector<Recipe> recipes = Recipes();
  return recipes;
}

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : AllRecipes()) {
    if (r.name == name) {
      return &r;
    }
  }
  return nullptr;
}

// Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128.
std::uint8_t Byte(float c) {
  return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f);
}

std::shared_ptr<engine::Texture> Make(const Recipe& r) {
  auto texture = std::make_shared<engine::Texture>(r.width, r.height);
  std::vector<engine::Color32> pixels(static_cast<size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      // Samples the middle of each pixel. At 256 pixels u runs from about 0.002 to 0.998 and never
      // reaches 1, so cell numbers such as the slab's stay below their count. Row 0 is the bottom,
      // where v is smallest.
      Color c = r.paint((static_cast<float>(x) + 0.5f) / static_cast<float>(r.width),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(r.height));
      pixels[static_cast<size_t>(y) * r.width + x] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
  }
  texture->SetPixels(std::move(pixels));
  texture->SetName(std::string(r.name));
  texture->mipmaps = true;
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture> CityTextures::Get(std::string_view name) {
  static std::mutex mutex;
  // The transparent comparison lets find take the view without building a string.
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> made;
  // Held while painting as well, so two threads asking for the same name cannot paint it twice; a
  // request for another name waits too.
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) {
    return it->second;
  }
  const Recipe* recipe = FindRecipe(name);
  // An unknown name gives null and is not remembered.
  if (!recipe) {
    return nullptr;
  }
  // The map keeps its own reference, so a texture stays alive after its users let go. All callers
  // of one name share one object, and a change made through it shows everywhere.
  return made[std::string(name)] = Make(*recipe);
}

engine::Vector2 CityTextures::TileMetres(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  // An unknown name counts as a tile of 1 m by 1 m.
  return recipe ? recipe->tile : engine::Vector2{1, 1};
}

}  // namespace content
