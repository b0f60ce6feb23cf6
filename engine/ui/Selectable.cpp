/*
 * Collects pointer events into a pressed and a hovered flag and turns them, together with the
 * interactable test, into a tint on the target graphic. The handlers change only flags and
 * selection; the tint follows at the next UpdateVisualState. Enabling registers the control with
 * the UI system, and disabling undoes registration, selection and flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::Effective(Owner()).interactable;
}

bool Selectable::IsSelected() const {
  UiSystem* ui = UiSystem::Find();
  return ui && ui->Selected() == this;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) {
    return g;
  }
  return Owner().GetComponent<Graphic>();
}

void Selectable::UpdateVisualState() {
  Graphic* graphic = TargetGraphic();
  if (!graphic) {
    return;
  }
  Color tint = colors.normal;
  // Order is priority: disabled beats pressed, which beats hovered. Selection has no tint of its
  // own.
  if (!IsInteractable()) {
    tint = colors.disabled;
  } else if (pressed_) {
    tint = colors.pressed;
  } else if (hovered_) {
    tint = colors.highlighted;
  }
  graphic->SetStateTint(tint);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) {
    return;
  }
  pressed_ = true;
  UiSystem::Current().Select(this);
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not gated on IsInteractable, so a control switched off during a press does not stay pressed.
  pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
}

void Selectable::OnEnabled() {
  UiSystem::Current().Register(*this);
}

void Selectable::OnDisabled() {
  // Cleared before the final refresh below, which would otherwise show a pressed or highlighted
  // tint.
  pressed_ = false;
  hovered_ = false;
  // Find may give null here, in which case there is no selection or registration to undo.
  if (UiSystem* ui = UiSystem::Find()) {
    if (ui->Selected() == this) {
      ui->Select(nullptr);
    }
    ui->Unregister(*this);
  }
  UpdateVisualState();
}

}  // namespace engine
