/*
 * Turns a material name into one shared engine material. Find takes the definition from the
 * DEFINITIONS table or, for a building name, derives it from the palette; Make creates the
 * material and has Dress put on the textures that LOOKS pairs with the name. Get keeps each result
 * in a map behind a mutex, so later calls return the same object. CarPaint bypasses that map, and
 * ServeByName offers the lookup to the engine's material library.
 */
#include "content/parts/ContentMaterials.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "content/layout/CityPalette.h"
#include "content/parts/CityTextures.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"

namespace content {
namespace {

// What a row leaves out stays without emission, on the standard shader and fairly dull. The name
// is a view, so a Definition must not outlive the string it was found by.
struct Definition {
  std::string_view name;
  engine::Color color;
  engine::Color emission = engine::Color::Black();
  std::string_view shader = engine::Shader::STANDARD;
  float glossiness = 0.2f;
};

constexpr engine::Color Rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
          static_cast<float>(a) / 255};
}

engine::Color FromPalette(Rgba8 c) {
  return Rgb(c.r, c.g, c.b, c.a);
}

// Half the palette colour, half white: for surfaces whose texture carries their colour.
engine::Color Tint(Rgba8 c) {
  // The palette's alpha is not passed on, and the next line sets full opacity. A channel of 51 is
  // 0.2 and becomes 0.2 * 0.5 + 0.5 = 0.6.
  engine::Color tint = Rgb(c.r, c.g, c.b) * 0.5f + engine::Color::White() * 0.5f;
  tint.a = 1;
  return tint;
}

const Definition DEFINITIONS[] = {
    {"Grass", FromPalette(palette::GRASS)},
    {"Park", FromPalette(palette::PARK)},
    // The asphalt texture is dark itself: the palette only tints it.
    {"Road", Tint(palette::ROAD)},
    {"Pavement", FromPalette(palette::PAVEMENT)},
    {"Crossing", Tint(palette::ROAD)},
    {"Lot", FromPalette(palette::LOT)},
    {"Lakebed", FromPalette(palette::LAKEBED)},
    {"Marking", FromPalette(palette::MARKING)},
    {"Water", FromPalette(palette::WATER), engine::Color::Black(), "Standard (Transparent)", 0.9f},
    {"Wall", FromPalette(palette::WALL)},
    {"Kerb", engine::Color::White()},
    {"Roof", engine::Color::White()},
    {"Shop", engine::Color::White(), engine::Color::Black(), engine::Shader::STANDARD, 0.5f},
    {"Canopy", engine::Color::White()},
    {"CanopyFascia", engine::Color::White(), engine::Color::Black(), engine::Shader::STANDARD,
     0.5f},
    {"Railing", Rgb(180, 180, 185), engine::Color::Black(), engine::Shader::STANDARD, 0.6f},
    {"LampPole", Rgb(60, 62, 66)},
    {"LampHead", Rgb(255, 240, 200), Rgb(40, 36, 28)},
    {"LampBulb", Rgb(255, 240, 200), Rgb(255, 235, 190)},
    {"LightPool", Rgb(255, 214, 150, 150), engine::Color::Black(), "Unlit/Transparent"},
    {"ContactShadow", Rgb(0, 0, 0, 190), engine::Color::Black(), "Unlit/Transparent"},
    {"TreeTrunk", Rgb(92, 64, 40)},
    {"TreeCrown", FromPalette(palette::TREE_CROWN)},
    {"Glass", Rgb(40, 55, 70, 150), engine::Color::Black(), "Standard (Transparent)", 0.95f},
    {"Tyre", Rgb(25, 25, 25)},
    {"Rim", engine::Color::White(), engine::Color::Black(), engine::Shader::STANDARD, 0.7f},
    {"HeadLight", Rgb(255, 255, 240), Rgb(90, 90, 80)},
    {"TailLight", Rgb(200, 20, 20), Rgb(70, 5, 5)},
    {"Indicator", Rgb(255, 150, 20), Rgb(40, 20, 0)},
    {"Seat", Rgb(40, 38, 36)},
    {"Interior", Rgb(30, 30, 32)},
    {"NumberPlate", engine::Color::White()},
    {"Skin", Rgb(224, 180, 150)},
    {"Hair", Rgb(60, 40, 25)},
    {"Shirt", Rgb(60, 90, 160)},
    {"Trousers", Rgb(50, 50, 60)},
    {"Shoes", Rgb(30, 25, 20)},
    {"AtmBody", Rgb(70, 90, 120)},
    {"Screen", Rgb(80, 200, 255), Rgb(30, 80, 110)},
    {"PumpBody", engine::Color::White(), Rgb(150, 150, 150), engine::Shader::STANDARD, 0.4f},
    {"PumpHose", Rgb(20, 20, 20)},
    {"Metal", Rgb(150, 150, 155), engine::Color::Black(), engine::Shader::STANDARD, 0.6f},
    {"Trailer", Rgb(120, 120, 110)},
    {"PoliceBooth", Rgb(40, 60, 140)},
    // The catalogue's body paints, one per paint shader: white under the mask colour tuning sets.
    {"CarPaintGloss", engine::Color::White(), engine::Color::Black(),
     "Velt/MaskedStandart(Specular setup)", 0.75f},
    {"CarPaintMetallic", engine::Color::White(), engine::Color::Black(),
     "Custom/CustomStandard (Specular setup)", 0.85f},
    {"CarPaintMatte", engine::Color::White(), engine::Color::Black(), "ColorMask/Standard", 0.35f},
    {"CarPaintPearl", engine::Color::White(), engine::Color::Black(),
     "ColorMask/Standard (Specular setup)", 0.65f},
};

// The generated texture (and emission map) a material is drawn with, tiled at its size.
struct Look {
  std::string_view material, texture, emissionMap;
};

// Joined to DEFINITIONS by material name. A material without a row here stays untextured, apart
// from the buildings, which Make dresses itself.
const Look LOOKS[] = {
    {"Road", "Asphalt", {}},
    {"Crossing", "Asphalt", {}},
    {"Pavement", "Pavement", {}},
    {"Kerb", "Kerb", {}},
    {"Grass", "Grass", {}},
    {"Park", "Grass", {}},
    {"Lot", "Concrete", {}},
    {"Wall", "Concrete", {}},
    {"Marking", "Paint", {}},
    {"Roof", "Roof", {}},
    {"Shop", "Shop", "ShopLit"},
    {"Canopy", "CanopyUnder", "CanopyLit"},
    {"CanopyFascia", "CanopyFascia", {}},
    {"PumpBody", "PumpFace", "PumpLit"},
    {"NumberPlate", "Plate", {}},
    {"Rim", "Rim", {}},
    {"TreeCrown", "TreeCrown", {}},
    {"TreeTrunk", "Bark", {}},
    {"ContactShadow", "ContactShadow", {}},
};

void Dress(engine::Material& material, std::string_view texture, std::string_view emissionMap) {
  engine::Vector2 tile = CityTextures::TileMetres(texture);
  // The scale is in repeats per UV unit, so it suits UVs in metres, as MeshBatch gives its boxes:
  // a 4 m tile gets 0.25. Unknown textures report 1 x 1, which keeps the division valid.
  engine::Vector2 scale{1 / tile.x, 1 / tile.y};
  material.SetTexture(engine::Material::MAIN_TEXTURE, CityTextures::Get(texture));
  material.SetTextureScale(engine::Material::MAIN_TEXTURE, scale);
  if (!emissionMap.empty()) {
    material.SetTexture(engine::Material::EMISSION_MAP, CityTextures::Get(emissionMap));
  }
}

std::shared_ptr<engine::Material> Make(const Definition& d) {
  auto material = engine::Material::Create(d.shader, std::string(d.name));
  material->SetMainColor(d.color);
  material->SetColor(engine::Material::EMISSION_COLOR, d.emission);
  material->SetFloat("_Glossiness", d.glossiness);
  for (const Look& look : LOOKS) {
    if (look.material == d.name) {
      Dress(*material, look.texture, look.emissionMap);
    }
  }
  constexpr std::string_view BUILDING = "Building";
  if (d.name.starts_with(BUILDING)) {
    // Relies on Find having checked that one digit ends the name. Building4 gives 4 % 3 = 1 and
    // wears Facade1 with FacadeLit1.
    int style = (d.name.back() - '0') % CityTextures::FACADE_STYLES;
    Dress(*material, "Facade" + std::to_string(style), "FacadeLit" + std::to_string(style));
  }
  return material;
}

// The definition of a known name: the table's, or a palette colour for "Building<i>".
std::optional<Definition> Find(std::string_view name) {
  for (const Definition& d : DEFINITIONS) {
    if (d.name == name) {
      return d;
    }
  }
  constexpr std::string_view BUILDING = "Building";
  // Exactly one character may follow the prefix: Building2 passes, Building12 and plain Building
  // do not.
  if (name.starts_with(BUILDING) && name.size() == BUILDING.size() + 1) {
    // A character below '0' gives a negative number that turns huge as size_t, so the one upper
    // bound below refuses it too.
    size_t index = static_cast<size_t>(name.back() - '0');
    if (index < palette::BUILDINGS.size()) {
      Rgba8 c = palette::BUILDINGS[index];
      // The facade texture carries the detail: the palette only tints it.
      return Definition{name, Tint(c), engine::Color::Black(), engine::Shader::STANDARD,
                        index == 7 ? 0.8f : 0.2f};
    }
  }
  return std::nullopt;
}

}  // namespace

bool ContentMaterials::Has(std::string_view name) {
  return Find(name).has_value();
}

// The lock is held from the lookup until the new material is stored, so two threads asking for one
// name cannot make it twice. The mutex is not recursive: nothing called from here, Make included,
// may call Get again.
std::shared_ptr<engine::Material> ContentMaterials::Get(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> made;
  std::lock_guard lock(mutex);
  auto it = made.find(name);
  if (it != made.end()) {
    return it->second;
  }
  if (std::optional<Definition> d = Find(name)) {
    return made[std::string(name)] = Make(*d);
  }
  engine::Log::Error("ContentMaterials: no material named '" + std::string(name) +
                     "'; drawing it magenta");
  // Stored under the name asked for, so the next call finds it above and logs nothing, while Has
  // still says false.
  return made[std::string(name)] = Make({"Missing", engine::Color::Magenta()});
}

// The colour goes into the mask property over a white main colour, with the shader and glossiness
// of the CarPaintGloss row. Nothing is stored, so Get does not find the result by its name.
std::shared_ptr<engine::Material> ContentMaterials::CarPaint(engine::Color color,
                                                             std::string name) {
  auto material = engine::Material::Create(PAINT_SHADER, std::move(name));
  material->SetMainColor(engine::Color::White());
  material->SetColor(PAINT_PROPERTY, color);
  material->SetFloat("_Glossiness", 0.75f);
  return material;
}

void ContentMaterials::ServeByName() {
  engine::MaterialLibrary::SetSource(
      [](std::string_view name) -> std::shared_ptr<engine::Material> {
        // Has comes first because Get alone would answer an unknown name with an error and a
        // magenta material instead of null.
        return Has(name) ? Get(name) : nullptr;
      });
}

std::shared_ptr<engine::Material> ContentMaterials::Building(int index) {
  const int count = static_cast<int>(palette::BUILDINGS.size());
  // In C++ the remainder keeps the sign, hence the second step: with 8 entries, -1 % 8 is -1 and
  // (-1 + 8) % 8 is 7. The palette needs one to ten entries, since Find accepts a single digit.
  int wrapped = ((index % count) + count) % count;
  return Get("Building" + std::to_string(wrapped));
}

}  // namespace content
