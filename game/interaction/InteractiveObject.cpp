/*
 * Runs an interaction as a fixed sequence that subclasses fill in by overriding its steps, and
 * keeps the list of thumbs attached to the object.
 */
#include "game/interaction/InteractiveObject.h"

#include <algorithm>

#include "game/interaction/InteractiveThumb.h"

namespace game {

void InteractiveObject::Interact() {
  StartRoutine(Interaction());
}

bool InteractiveObject::AttachThumb(InteractiveThumb& thumb) {
  // Thumbs are matched by identity, so each is listed at most once and one detach is enough to
  // remove it.
  auto found = std::find(attachedThumbs.begin(), attachedThumbs.end(), &thumb);
  if (found != attachedThumbs.end()) {
    return false;
  }
  attachedThumbs.emplace_back(&thumb);
  return true;
}

bool InteractiveObject::DetachThumb(InteractiveThumb& thumb) {
  auto found = std::find(attachedThumbs.begin(), attachedThumbs.end(), &thumb);
  if (found == attachedThumbs.end()) {
    return false;
  }
  attachedThumbs.erase(found);
  return true;
}

engine::Routine InteractiveObject::InteractionProcess() {
  co_await engine::WaitFrame{};
}

void InteractiveObject::StartInteraction() {
  onInteractionStateChanged(true);
}

void InteractiveObject::FinishInteraction() {
  onInteractionStateChanged(false);
}

// Listeners of onInteract run after the start step and before the animation. The finish step waits
// for the whole InteractionProcess, so an override decides how long the interaction lasts.
engine::Routine InteractiveObject::Interaction() {
  StartInteraction();
  onInteract.Invoke();
  co_await InteractionProcess();
  FinishInteraction();
}

}  // namespace game
