/*
 * Registers each new thumb with the object it depends on, if one is set.
 */
#include "game/interaction/DependedInteractiveThumb.h"

#include "game/interaction/DependableInteractiveObject.h"

namespace game {

void DependedInteractiveThumb::OnCreated() {
  InteractiveThumb::OnCreated();
  if (dependedObject) {
    dependedObject->AttachDependedThumb(*this);
  }
}

}  // namespace game
