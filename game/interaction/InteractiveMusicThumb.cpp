/*
 * Ties the toggle to the attached radio: a new control takes over the playing state, and a later
 * change goes on to the radio only on a mismatch.
 */
#include "game/interaction/InteractiveMusicThumb.h"

namespace game {

MusicPlayer* InteractiveMusicThumb::Radio() const {
  return dynamic_cast<MusicPlayer*>(attachedObject.Get());
}

void InteractiveMusicThumb::OnThumbCreated(engine::SceneObject& control) {
  InteractiveToggleThumb::OnThumbCreated(control);
  engine::Toggle* uiToggle = UiToggle();
  if (uiToggle) {
    const MusicPlayer* radio = Radio();
    // The base call has already added the change listener, so a notifying set would end in
    // OnInteract.
    uiToggle->SetIsOnWithoutNotify(radio != nullptr && radio->IsPlaying());
  }
}

void InteractiveMusicThumb::OnInteract() {
  engine::Toggle* uiToggle = UiToggle();
  const MusicPlayer* radio = Radio();
  const bool playing = radio != nullptr && radio->IsPlaying();
  if (uiToggle && uiToggle->IsOn() != playing) {
    InteractiveToggleThumb::OnInteract();
  }
}

}  // namespace game
