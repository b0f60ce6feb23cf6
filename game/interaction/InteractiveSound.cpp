/*
 * While enabled, listens to the onInteract of the car part on the same object and answers with one
 * clip. The part is looked up at each enabling, while the source stays when the listener is
 * removed.
 */
#include "game/interaction/InteractiveSound.h"

#include "engine/core/SceneObject.h"

namespace game {

void InteractiveSound::OnEnabled() {
  interactive = Owner().GetComponent<InteractiveCarPart>();
  // A source that is already set keeps its own settings; audioConfig reaches only one made here.
  if (!source) {
    engine::AudioSource& made = Owner().AddComponent<engine::AudioSource>();
    made.minDistance = audioConfig.minDistance;
    made.maxDistance = audioConfig.maxDistance;
    made.volume = audioConfig.volume;
    made.loop = false;
    made.playOnAwake = false;
    made.stereoPan = 0.5f;
    made.spatialBlend = 1;
    made.rolloff = engine::AudioRolloff::LINEAR;
    source = made;
  }
  if (interactive) {
    interactive->onInteract.AddListener(this, &InteractiveSound::OnInteract);
  }
}

void InteractiveSound::OnDisabled() {
  if (interactive) {
    interactive->onInteract.RemoveListener(this, &InteractiveSound::OnInteract);
  }
}

void InteractiveSound::OnInteract() {
  if (!source || !interactive) {
    return;
  }
  const std::shared_ptr<engine::AudioClip>& clip = interactive->IsOpened() ? open : close;
  if (clip) {
    source->PlayOneShot(clip);
  }
}

}  // namespace game
