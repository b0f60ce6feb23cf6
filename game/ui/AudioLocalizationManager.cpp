/*
 * Loads the clip named by an entry; empty text skips loading.
 */
#include "game/ui/AudioLocalizationManager.h"

namespace game {

AudioClipData AudioLocalizationManager::FromRaw(const std::string& raw) const {
  return {raw.empty() ? nullptr : engine::AudioClip::Load(raw), raw};
}

}  // namespace game
