// The pause switch of a scene: a plain on/off state shared by every scene (no nesting, one
// SetPause(false) resumes). Paused, game time stops (unless connected online with
// pauseInMultiplayer off), the pause panel shows and the sound drops to audioVolumeAtPause.
// Losing focus pauses unless the on-screen keyboard shows; regaining it does not resume.
// A scene's GamePause resets the pause to off when it is created.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MobileBehaviour.h"
#include "game/core/ProcessState.h"

namespace game {

class GamePause final : public MobileBehaviour {
 public:
  CITYDRIVE_COMPONENT(GamePause)

  // The pause panel; active exactly while paused. Optional.
  engine::Ref<engine::RectTransform> pauseUI;
  float audioVolumeAtPause = 0;
  bool pauseInMultiplayer = false;

  // Raised after every pause change, with the new state.
  static inline ProcessWideDelegate<bool> onGamePaused;

  static bool Paused() { return paused_; }
  void SetPause(bool value);

  void OnApplicationFocus(bool focused) override;

 protected:
  void OnCreated() override;

 private:
  static inline bool paused_ = false;
};

}  // namespace game
