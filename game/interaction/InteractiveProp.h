// An interactive object with only the default interaction: a tap raises onInteract (and the
// interaction's state change) and nothing moves. A cash machine loaded by a mission is one.
#pragma once

#include "game/interaction/InteractiveObject.h"

namespace game {

class InteractiveProp final : public InteractiveObject {
 public:
  CITYDRIVE_COMPONENT(InteractiveProp)
};

}  // namespace game
