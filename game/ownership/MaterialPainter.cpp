/*
 * Colours materials and copies material properties into renderer slots. ApplyColor chooses the
 * colour properties by shader name, while ApplyMaterial overwrites the properties of the material
 * already in the slot rather than putting another in its place.
 */
#include "game/ownership/MaterialPainter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Renderer.h"

namespace game {

std::shared_ptr<engine::Material> MaterialPainter::ApplyColor(
    const std::shared_ptr<engine::Material>& material, engine::Color color, bool instantiateNew) {
  if (!material) {
    return nullptr;
  }
  // With instantiateNew false the caller's own material is painted, so everything sharing it
  // changes colour; with true only the returned clone does.
  std::shared_ptr<engine::Material> painted = instantiateNew ? material->Clone() : material;
  const std::string& shader = painted->ShaderName();
  if (shader == MASKED_SHADER || shader == CUSTOM_SHADER) {
    painted->SetColor("_MaskColor", color);
  } else if (shader == COLOR_MASK_SHADER || shader == COLOR_MASK_SPECULAR_SHADER) {
    // The four channels get the same colour, so the areas they mask are painted alike.
    for (const char* channel : {"_RedColor", "_BlueColor", "_GreenColor", "_AlphaColor"}) {
      painted->SetColor(channel, color);
    }
  } else {
    painted->SetMainColor(color);
  }
  return painted;
}

bool MaterialPainter::ApplyMaterial(const engine::Material* material, int index,
                                    engine::Renderer& renderer) {
  // With 3 slots, index 2 passes and index 3 is refused, as is a negative one.
  if (!material || index < 0 || index >= renderer.MaterialCount()) {
    engine::Log::Warning(
        engine::Format("MaterialPainter: no {0} for slot {1} of \"{2}\" ({3} slots); left as it is",
                       material ? "such slot" : "material", index, renderer.Owner().Name(),
                       renderer.MaterialCount()));
    return false;
  }
  std::shared_ptr<engine::Material> own = renderer.GetMaterial(index);
  if (!own) {
    engine::Log::Warning(
        engine::Format("MaterialPainter: slot {0} of \"{1}\" is empty; left as it is", index,
                       renderer.Owner().Name()));
    return false;
  }
  own->CopyPropertiesFrom(*material);
  return true;
}

}  // namespace game
