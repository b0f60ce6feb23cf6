/*
 * Joins the depended object's list once the base class has done its own creation work.
 */
#include "game/interaction/DependedInteractiveThumb.h"

namespace game {

void DependedInteractiveThumb::OnCreated() {
  InteractiveThumb::OnCreated();
  if (dependedObject) {
    dependedObject->AttachDependedThumb(*this);
  }
}

}  // namespace game
