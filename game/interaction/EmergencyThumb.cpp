/*
 * Keeps the toggle and the car's indicator mode in step in both directions. A toggle change writes
 * the mode to the car, and the car's indicator event comes back through ShowMode to set the
 * toggle.
 */
#include "game/interaction/EmergencyThumb.h"

namespace game {

void EmergencyThumb::OnThumbCreated(engine::SceneObject& control) {
  InteractiveToggleThumb::OnThumbCreated(control);
  if (car) {
    ShowMode(car->GetIndicatorMode());
  }
}

void EmergencyThumb::OnToggleValueChanged(bool value) {
  InteractiveToggleThumb::OnToggleValueChanged(value);
  if (car) {
    car->SetIndicatorMode(value ? kits::IndicatorMode::ALL : kits::IndicatorMode::OFF);
  }
}

void EmergencyThumb::OnCreated() {
  InteractiveToggleThumb::OnCreated();
  car = Owner().GetComponentInParent<kits::CarController>(true);
}

void EmergencyThumb::OnEnabled() {
  InteractiveToggleThumb::OnEnabled();
  // The subscribed car is remembered apart from `car`, so OnDisabled removes the listener from the
  // same car even if `car` was reassigned in between.
  listened_ = car;
  if (listened_) {
    listened_->onIndicatorChanged.AddListener(this, &EmergencyThumb::OnIndicatorChanged);
  }
}

void EmergencyThumb::OnDisabled() {
  InteractiveToggleThumb::OnDisabled();
  if (listened_) {
    listened_->onIndicatorChanged.RemoveListener(this, &EmergencyThumb::OnIndicatorChanged);
  }
  listened_ = nullptr;
}

void EmergencyThumb::OnIndicatorChanged(kits::IndicatorMode mode) {
  ShowMode(mode);
}

void EmergencyThumb::ShowMode(kits::IndicatorMode mode) {
  if (engine::Toggle* uiToggle = UiToggle()) {
    // Setting without notifying keeps a shown mode from returning through OnToggleValueChanged,
    // which would overwrite a mode other than ALL with OFF.
    uiToggle->SetIsOnWithoutNotify(mode == kits::IndicatorMode::ALL);
  }
}

}  // namespace game
