/*
 * Keeps an on/off state in step with its group, its check mark and its listeners. Set is the path
 * for taps and code alike; enabling or joining a group registers the toggle and, if it is on,
 * switches the others off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  bool was = isOn_;
  isOn_ = on;
  ToggleGroup* group = group_.Get();
  if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // isOn_ is already stored, so AnyTogglesOn sees the new state. Turning off the last one on
    // finds none on, restores true and, as `was` is true too, raises no event.
    if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
      isOn_ = true;
      group->NotifyToggleOn(*this, notify);
    }
  }
  UpdateVisualState();
  if (notify && isOn_ != was) {
    onValueChanged.Invoke(isOn_);
  }
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Must run before group_ is overwritten. A disabled toggle only stores the group; OnEnabled
  // registers it later.
  if (ToggleGroup* old = group_.Get(); old && IsActiveAndEnabled()) {
    old->UnregisterToggle(*this);
  }
  group_ = group;
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_ && group->IsActiveAndEnabled()) {
      group->NotifyToggleOn(*this, true);
    }
  }
}

void Toggle::UpdateVisualState() {
  Selectable::UpdateVisualState();
  if (Graphic* mark = graphic.Get()) {
    mark->SetStateAlpha(isOn_ ? 1.0f : 0.0f);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) {
    SetIsOn(!isOn_);
  }
}

void Toggle::OnEnabled() {
  Selectable::OnEnabled();
  if (ToggleGroup* group = group_.Get()) {
    group->RegisterToggle(*this);
    if (isOn_ && group->IsActiveAndEnabled()) {
      group->NotifyToggleOn(*this, true);
    }
  }
  UpdateVisualState();
}

void Toggle::OnDisabled() {
  if (ToggleGroup* group = group_.Get()) {
    group->UnregisterToggle(*this);
  }
  Selectable::OnDisabled();
}

}  // namespace engine
