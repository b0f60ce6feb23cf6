// The radio toggle on a car's dashboard: made showing whether the radio plays, and a change
// interacts with the radio only when it differs from what the radio does, so setting the
// toggle to match the radio never switches it.
#pragma once

#include "game/interaction/InteractiveToggleThumb.h"
#include "game/interaction/MusicPlayer.h"

namespace game {

class InteractiveMusicThumb final : public InteractiveToggleThumb {
 public:
  CITYDRIVE_COMPONENT(InteractiveMusicThumb)

  void OnThumbCreated(engine::SceneObject& control) override;
  void OnInteract() override;

 private:
  MusicPlayer* Radio() const;
};

}  // namespace game
