/*
 * Turns a stored name into a texture and keeps the name beside it, so ToRaw can give it back
 * unchanged.
 */
#include "game/ui/TextureLocalizationManager.h"

#include "engine/render/TextureLibrary.h"

namespace game {

TextureData TextureLocalizationManager::FromRaw(const std::string& raw) const {
  return {raw.empty() ? nullptr : engine::TextureLibrary::Get(raw), raw};
}

}  // namespace game
