/*
 * Listens to the interactive object that OnCreated finds, so creation must come before enabling; a
 * part without one stays closed and raises nothing.
 */
#include "game/interaction/CarPart.h"

#include "engine/core/SceneObject.h"

namespace game {

void CarPart::OnCreated() {
  interactive = Owner().GetComponent<InteractiveCarPart>();
  isOpened_ = false;
}

void CarPart::OnEnabled() {
  if (interactive) {
    interactive->onInteractionStateChanged.Add(this, &CarPart::OnInteractionStateChanged);
    listened_ = interactive;
  }
}

void CarPart::OnDisabled() {
  if (listened_) {
    listened_->onInteractionStateChanged.Remove(this, &CarPart::OnInteractionStateChanged);
  }
  listened_ = nullptr;
}

void CarPart::OnInteractionStateChanged(bool isOnInteraction) {
  if (isOnInteraction || !interactive) {
    return;
  }
  // Stored before the event is raised, because listeners may query IsOpened while handling it, as
  // the car HUD does.
  isOpened_ = interactive->IsOpened();
  onOpenStateChanged(*this, isOpened_);
}

}  // namespace game
