/*
 * Puts a localised texture into one material slot, and does nothing when the object has no
 * renderer or no such slot.
 */
#include "game/ui/TextureLocalizableEntity.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

void TextureLocalizableEntity::ApplyValue(const std::optional<TextureData>& value) {
  auto* renderer = Owner().GetComponent<engine::Renderer>();
  if (renderer == nullptr || materialIndex < 0 || materialIndex >= renderer->MaterialCount()) {
    return;
  }
  std::shared_ptr<engine::Material> material = useSharedMaterial
                                                   ? renderer->SharedMaterial(materialIndex)
                                                   : renderer->GetMaterial(materialIndex);
  if (material) {
    // A missing entry and an empty one both set a null texture, so the picture of the previous
    // language does not stay.
    material->SetTexture(textureName, value ? value->texture : nullptr);
  }
}

}  // namespace game
