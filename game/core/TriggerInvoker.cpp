/*
 * Puts the three trigger callbacks through one filter, Accepts, and hands the collider on to the
 * matching event.
 */
#include "game/core/TriggerInvoker.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Utilities.h"

namespace game {

bool TriggerInvoker::Accepts(const engine::Collider& other) const {
  // The tag or layer is read afresh at each callback, so a change while inside can let an enter
  // through without its exit.
  const engine::SceneObject& object = other.Owner();
  if (type == Type::TAG) {
    return object.CompareTag(tagName);
  }
  return Utilities::IsMaskContainsLayer(mask, object.Layer());
}

void TriggerInvoker::OnTriggerEnter(engine::Collider& other) {
  if (Accepts(other)) {
    enter(other);
  }
}
void TriggerInvoker::OnTriggerStay(engine::Collider& other) {
  if (Accepts(other)) {
    stay(other);
  }
}
void TriggerInvoker::OnTriggerExit(engine::Collider& other) {
  if (Accepts(other)) {
    exit(other);
  }
}

}  // namespace game
