/*
 * Puts the clip on the AudioSource beside it, if there is one.
 */
#include "game/ui/AudioLocalizableEntity.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {

void AudioLocalizableEntity::ApplyValue(const std::optional<AudioClipData>& value) {
  auto* source = Owner().GetComponent<engine::AudioSource>();
  if (source == nullptr) {
    return;
  }
  // A missing entry clears the previous language's clip.
  source->clip = value ? value->clip : nullptr;
  if (source->playOnAwake) {
    source->Play();
  }
}

}  // namespace game
