// Where the game hears from: the first enabled listener on an active object. Without one every
// sound is silent. The master volume (0..1) scales everything heard.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  CITYDRIVE_COMPONENT(AudioListener)

  // The current engine's master volume; values are clamped to 0..1.
  static float Volume();
  static void SetVolume(float volume);
  // The listener in use; null when there is none.
  static AudioListener* Current();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
