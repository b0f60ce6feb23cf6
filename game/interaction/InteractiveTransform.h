// Any other hinged or sliding object (a garage gate, a barrier): a two-state object with the
// base finish step.
#pragma once

#include "game/interaction/InteractiveObject.h"
#include "game/interaction/TwoStateInteractive.h"

namespace game {

class InteractiveTransform final : public TwoStateInteractive<InteractiveObject> {
 public:
  CITYDRIVE_COMPONENT(InteractiveTransform)
};

}  // namespace game
