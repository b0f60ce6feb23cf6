// Localised textures: each entry names a texture among the game's resources ("Signs/Exit").
// The value keeps that name as `path`; an empty entry gives a null texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "game/ui/LocalizationManager.h"

namespace game {

struct TextureData {
  std::shared_ptr<engine::Texture> texture;
  std::string path;
};

class TextureLocalizationManager final : public LocalizationManager<TextureData> {
 public:
  CITYDRIVE_COMPONENT(TextureLocalizationManager)

 protected:
  TextureData FromRaw(const std::string& raw) const override;
  std::string ToRaw(const TextureData& value) const override { return value.path; }
};

}  // namespace game
