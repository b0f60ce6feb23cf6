// A button thumb on its own (no depended object), the base of the horn thumb.
#pragma once

#include "game/interaction/ButtonThumbBehaviour.h"
#include "game/interaction/InteractiveThumb.h"

namespace game {

class InteractiveButtonThumb : public ButtonThumbBehaviour<InteractiveThumb> {
 public:
  CITYDRIVE_COMPONENT(InteractiveButtonThumb)
};

}  // namespace game
