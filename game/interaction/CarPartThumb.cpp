/*
 * Sends visibility requests through one override, which replaces the requested value with the
 * part's rule before the base class sees it. The interacting flag comes first and hides the thumb
 * until the interaction ends.
 */
#include "game/interaction/CarPartThumb.h"

namespace game {

void CarPartThumb::OnThumbCreated(engine::SceneObject& control) {
  ButtonThumb::OnThumbCreated(control);
  if (Part()) {
    ApplyRule();
  }
}

void CarPartThumb::OnVisibleStateChanged(bool visible) {
  if (dependedInteracting_) {
    SetIsVisible(false);
    ButtonThumb::OnVisibleStateChanged(false);
    return;
  }
  if (InteractiveCarPart* part = Part()) {
    // With visibleOnOpenDepended false, a closed part compares equal and shows the thumb, and an
    // open one hides it. If the depended object is not a car part, the request passes through
    // unchanged.
    visible = part->IsOpened() == visibleOnOpenDepended;
    SetIsVisible(visible);
  }
  ButtonThumb::OnVisibleStateChanged(visible);
}

void CarPartThumb::OnEnabled() {
  ButtonThumb::OnEnabled();
  listened_ = dependedObject;
  if (listened_) {
    listened_->onInteractionStateChanged.Add(this, &CarPartThumb::OnDependedInteraction);
  }
}

void CarPartThumb::OnDisabled() {
  ButtonThumb::OnDisabled();
  if (listened_) {
    listened_->onInteractionStateChanged.Remove(this, &CarPartThumb::OnDependedInteraction);
  }
  listened_ = nullptr;
  // Once detached, the end of an interaction goes unheard, and a flag left set would keep the
  // thumb hidden after the next enable.
  dependedInteracting_ = false;
}

void CarPartThumb::OnDependedInteraction(bool isOnInteraction) {
  dependedInteracting_ = isOnInteraction;
  if (isOnInteraction) {
    SetIsVisible(false);
    ButtonThumb::OnVisibleStateChanged(false);
  } else if (Part()) {
    ApplyRule();
  }
}

InteractiveCarPart* CarPartThumb::Part() const {
  return dynamic_cast<InteractiveCarPart*>(dependedObject.Get());
}

void CarPartThumb::ApplyRule() {
  OnVisibleStateChanged(IsVisible());
}

}  // namespace game
