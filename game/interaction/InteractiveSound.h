// The open and close sounds of a car part: a positional source on the part (made once and
// reused) plays `open` or `close` over whatever plays, at every interaction of the part on the
// same object, by the state the interaction leads to.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/InteractiveCarPart.h"

namespace game {

class InteractiveSound final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveSound)

  struct AudioConfig {
    float maxDistance = 50;
    float minDistance = 0;
    float volume = 1;
  };

  std::shared_ptr<engine::AudioClip> open;
  std::shared_ptr<engine::AudioClip> close;
  AudioConfig audioConfig;
  engine::Ref<engine::AudioSource> source;
  engine::Ref<InteractiveCarPart> interactive;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnInteract();
};

}  // namespace game
