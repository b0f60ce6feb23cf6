/*
 * Copies the part's open state to its depending thumbs, to one when it attaches and to all when an
 * interaction finishes.
 */
#include "game/interaction/InteractiveCarPart.h"

#include <vector>

#include "game/interaction/DependedInteractiveThumb.h"

namespace game {

bool InteractiveCarPart::AttachDependedThumb(DependedInteractiveThumb& thumb) {
  bool present = DependableInteractiveObject::AttachDependedThumb(thumb);
  thumb.SetIsVisible(IsOpened());
  thumb.OnVisibleStateChanged(IsOpened());
  return present;
}

void InteractiveCarPart::FinishInteraction() {
  onInteractionStateChanged(false);
  // The loop walks a copy, so a visibility hook that changes dependedObjects cannot invalidate it.
  std::vector<engine::Ref<DependedInteractiveThumb>> thumbs = dependedObjects;
  for (const engine::Ref<DependedInteractiveThumb>& thumb : thumbs) {
    if (thumb) {
      thumb->SetIsVisible(IsOpened());
      thumb->OnVisibleStateChanged(IsOpened());
    }
  }
}

}  // namespace game
