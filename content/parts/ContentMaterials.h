// The shared materials of generated content, by name ("Road", "Building2", "LampHead"): made
// once per process and shared by every renderer that uses them, so a change to one (the street
// lamps' glow at night) shows everywhere. Car paint is one material per car model on a paint
// shader, so tuning colours apply through its mask colour.
#pragma once

#include <memory>
#include <string_view>

#include "content/layout/CityPalette.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace content {

class ContentMaterials {
 public:
  static constexpr std::string_view PAINT_SHADER = "Velt/MaskedStandart(Specular setup)";
  static constexpr std::string_view PAINT_PROPERTY = "_MaskColor";

  // Whether Get knows the name (without making the material).
  static bool Has(std::string_view name);
  // The material by name; an unknown name logs once and gives a magenta stand-in.
  static std::shared_ptr<engine::Material> Get(std::string_view name);
  // A car body material of `color` on the paint shader (a new material each call).
  static std::shared_ptr<engine::Material> CarPaint(engine::Color color, std::string name);
  // Makes these materials the ones data assets find by name (the catalogue's paint and glass).
  static void ServeByName();
  // The colour of building palette entry `index` (wrapped into the palette).
  static std::shared_ptr<engine::Material> Building(int index);
};

}  // namespace content
