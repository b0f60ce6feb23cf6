// A timed popup that never closes: at the end of each run it raises onPopupRestart and starts
// the next run at once, staying active.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/TimedPopup.h"

namespace game {

class InfiniteTimedPopup final : public TimedPopup {
 public:
  CITYDRIVE_COMPONENT(InfiniteTimedPopup)

  engine::Event<> onPopupRestart;

 protected:
  void OnPopupHide() override;
};

}  // namespace game
