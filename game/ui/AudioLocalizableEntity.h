// A sound source whose clip comes from the audio table: sets the clip of the source on its own
// object, and plays it when the source is one that plays when woken.
#pragma once

#include <optional>

#include "game/ui/AudioLocalizationManager.h"
#include "game/ui/LocalizableEntity.h"

namespace game {

class AudioLocalizableEntity final : public LocalizableEntity<AudioLocalizationManager> {
 public:
  CITYDRIVE_COMPONENT(AudioLocalizableEntity)

 protected:
  void ApplyValue(const std::optional<AudioClipData>& value) override;
};

}  // namespace game
