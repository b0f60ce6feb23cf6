// Localised sound clips: each entry names a clip among the game's resources ("Sounds/Hello").
// The value keeps that name as `path`; a name that loads nothing gives a null clip.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/ui/LocalizationManager.h"

namespace game {

struct AudioClipData {
  std::shared_ptr<engine::AudioClip> clip;
  std::string path;
};

class AudioLocalizationManager final : public LocalizationManager<AudioClipData> {
 public:
  CITYDRIVE_COMPONENT(AudioLocalizationManager)

 protected:
  AudioClipData FromRaw(const std::string& raw) const override;
  std::string ToRaw(const AudioClipData& value) const override { return value.path; }
};

}  // namespace game
