/*
 * Forwards each handler call to its event and drops the drag threshold when something listens for
 * drags.
 */
#include "game/interaction/PointerEventTrigger.h"

namespace game {

void PointerEventTrigger::OnPointerDown(engine::PointerEventData&) {
  onDown.Invoke();
}

void PointerEventTrigger::OnPointerUp(engine::PointerEventData&) {
  onUp.Invoke();
}

void PointerEventTrigger::OnInitializePotentialDrag(engine::PointerEventData& data) {
  // With no drag listener the threshold is left as it was.
  if (onDrag.PersistentListenerCount() + onDrag.RuntimeListenerCount() > 0) {
    data.useDragThreshold = false;
  }
}

void PointerEventTrigger::OnDrag(engine::PointerEventData& data) {
  onDrag.Invoke(data);
}

}  // namespace game
