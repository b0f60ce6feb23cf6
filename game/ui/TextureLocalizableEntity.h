// A material whose texture comes from the texture table: sets the texture property
// `textureName` of material `materialIndex` of the renderer on its own object (its shared
// material with `useSharedMaterial`, else its own copy). An index out of range changes nothing.
#pragma once

#include <optional>
#include <string>

#include "game/ui/LocalizableEntity.h"
#include "game/ui/TextureLocalizationManager.h"

namespace game {

class TextureLocalizableEntity final : public LocalizableEntity<TextureLocalizationManager> {
 public:
  CITYDRIVE_COMPONENT(TextureLocalizableEntity)

  std::string textureName = "_MainTex";
  int materialIndex = 0;
  bool useSharedMaterial = false;

 protected:
  void ApplyValue(const std::optional<TextureData>& value) override;
};

}  // namespace game
