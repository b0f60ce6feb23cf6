/*
 * Links a world anchor to its on-screen control: Show obtains the control from the canvas, Hide
 * gives it up, and a tap is passed to the attached object. It also replaces any authored sphere
 * with a trigger of the same radius.
 */
#include "game/interaction/InteractiveThumb.h"

#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "game/interaction/InteractiveCanvas.h"
#include "game/interaction/InteractiveObject.h"

namespace game {

void InteractiveThumb::SetVisible(bool visible) {
  isVisible_ = visible;
  OnVisibleStateChanged(visible);
}

void InteractiveThumb::Show() {
  canvas = engine::FindComponent<InteractiveCanvas>();
  // Without this check, a second Show would get the existing control back and run OnThumbCreated
  // on it again.
  if (!canvas || canvas->IsThumbShown(*this)) {
    return;
  }
  thumbObject = canvas->ShowInteractive(*this, controlTemplate.Get());
  if (!thumbObject) {
    return;
  }
  // Subclasses wire themselves to the control here, so opacity and visibility are applied
  // afterwards.
  OnThumbCreated(*thumbObject);
  if (!ignoreCanvasAlpha) {
    SetAlpha(canvas->interactiveUIAlpha);
  }
  OnVisibleStateChanged(isVisible_);
}

void InteractiveThumb::Hide() {
  // The canvas returns false for a thumb it does not list, so OnThumbDestroyed runs only when a
  // pair was really removed.
  if (canvas && canvas->DestroyInteractive(*this)) {
    thumbObject = nullptr;
    OnThumbDestroyed();
  }
}

void InteractiveThumb::OnInteract() {
  if (attachedObject) {
    attachedObject->Interact();
  }
}

void InteractiveThumb::OnVisibleStateChanged(bool visible) {
  if (thumbObject) {
    thumbObject->SetActive(visible);
  }
}

void InteractiveThumb::OnCreated() {
  isVisible_ = true;
  if (attachedObject) {
    attachedObject->AttachThumb(*this);
  }
  // The authored sphere only supplies the radius; AddTrigger makes the one the scanner finds.
  if (auto* sphere = Owner().GetComponent<engine::SphereCollider>()) {
    colliderRadius = sphere->Radius();
    engine::Destroy(*sphere);
  } else {
    colliderRadius = DEFAULT_COLLIDER_RADIUS;
  }
}

void InteractiveThumb::OnEnabled() {
  // A thumb switched off before its first physics step would otherwise never get its sphere.
  if (started_) {
    StartRoutine(AddTrigger());
  }
}

void InteractiveThumb::OnStart() {
  started_ = true;
  StartRoutine(AddTrigger());
}

engine::Routine InteractiveThumb::AddTrigger() {
  co_await engine::WaitPhysicsStep{};
  // Each enabling after the start comes through here again, and this check keeps it from adding a
  // second sphere.
  if (!Owner().GetComponent<engine::SphereCollider>()) {
    auto& sphere = Owner().AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(colliderRadius);
  }
}

}  // namespace game
