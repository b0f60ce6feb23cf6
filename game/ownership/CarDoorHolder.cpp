/*
 * Looks up both parts once, at creation; an object without a CarPart keeps the type it had.
 */
#include "game/ownership/CarDoorHolder.h"

#include "engine/core/SceneObject.h"
#include "game/interaction/CarPart.h"

namespace game {

void CarDoorHolder::OnCreated() {
  if (const CarPart* part = Owner().GetComponent<CarPart>()) {
    type = part->type;
  }
  door = Owner().GetComponent<InteractiveCarPart>();
}

}  // namespace game
