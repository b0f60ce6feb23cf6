// A map of the city drawn in the UI, whose arrow shows the position and heading of `target`:
// the walking player, or the car while the player drives (the city scene controller sets it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class InteractiveMap final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveMap)

  // The object whose transform the arrow follows; none by default.
  engine::Ref<engine::SceneObject> target;
};

}  // namespace game
