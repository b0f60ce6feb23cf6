// Recolouring of materials for tuning. The car paint shaders take the colour as their mask
// colours, every other shader as its main colour. A renderer's tuned slot gets a look by copy,
// so the shared material asset behind it stays untouched.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace game {

class MaterialPainter {
 public:
  static constexpr std::string_view MASKED_SHADER = "Velt/MaskedStandart(Specular setup)";
  static constexpr std::string_view CUSTOM_SHADER = "Custom/CustomStandard (Specular setup)";
  static constexpr std::string_view COLOR_MASK_SHADER = "ColorMask/Standard";
  static constexpr std::string_view COLOR_MASK_SPECULAR_SHADER =
      "ColorMask/Standard (Specular setup)";

  // `material` (or a new copy of it when `instantiateNew`) with `color` set; null for null.
  static std::shared_ptr<engine::Material> ApplyColor(
      const std::shared_ptr<engine::Material>& material, engine::Color color, bool instantiateNew);
  // Copies shader and properties of `material` into the renderer's own material of slot
  // `index`. False (logged, nothing changed) for no material or a slot the renderer lacks.
  static bool ApplyMaterial(const engine::Material* material, int index,
                            engine::Renderer& renderer);
};

}  // namespace game
