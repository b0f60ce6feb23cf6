// One cargo place in a car's trunk. Put moves the cargo onto the slot, makes it the slot's child
// and switches off its colliders (those that were on are remembered); Get moves it to a new
// parent and switches those colliders back on, so a box taken out is solid again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

class TrunkItem final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrunkItem)

  // The cargo held; the slot is empty when null.
  engine::Ref<engine::SceneObject> item;

  bool Empty() const { return !item; }
  // Returns this slot.
  TrunkItem* Put(engine::SceneObject& cargo);
  // The cargo, now placed at `to` and its child; null when the slot is empty.
  engine::SceneObject* Get(engine::Transform& to);

 private:
  std::vector<engine::Ref<engine::Collider>> switchedOff_;
};

}  // namespace game
