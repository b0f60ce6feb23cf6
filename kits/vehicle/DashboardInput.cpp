/*
 * Keeps the two-way link between a dashboard and its car, and sums the active controls into one
 * ControlState. Both ends of the link change in SetCar, and destruction goes through it too, so
 * the car's end is cleared as well.
 */
#include "kits/vehicle/DashboardInput.h"

#include "engine/core/SceneObject.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DashboardControl.h"
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

void DashboardInput::SetCar(CarController* car) {
  CarController* old = car_.Get();
  // The old car is released only if it still points here; another dashboard may have taken it
  // since, and that link must stand.
  if (old && old != car && old->Dashboard() == this) {
    old->SetDashboard(nullptr);
  }
  car_ = car;
  if (car) {
    car->SetDashboard(this);
  }
}

ControlState DashboardInput::State() const {
  ControlState state;
  if (!IsActiveAndEnabled()) {
    return state;
  }
  bool wheelSteering = VehicleSettings::Current().useSteeringWheelForSteering;
  for (DashboardControl* control : Owner().GetComponentsInChildren<DashboardControl>()) {
    if (!control->IsActiveAndEnabled()) {
      continue;
    }
    float held = control->Pressed() ? 1.0f : 0.0f;
    switch (control->role) {
      case DashboardRole::GAS:
        state.gas += held;
        break;
      case DashboardRole::BRAKE:
        state.brake += held;
        break;
      case DashboardRole::HANDBRAKE:
        state.handbrake += held;
        break;
      case DashboardRole::STEER_LEFT:
        state.buttonSteer -= held;
        break;
      case DashboardRole::STEER_RIGHT:
        state.buttonSteer += held;
        break;
      case DashboardRole::STEERING_WHEEL:
        // A centred wheel leaves analog unset, so buttons and keys can still steer.
        if (wheelSteering && control->WheelValue() != 0) {
          state.analogSteer = control->WheelValue();
          state.analog = true;
        }
        break;
    }
  }
  return state;
}

// When only this component is disabled, its controls stay active and do not let go by themselves,
// so their pointers are dropped here.
void DashboardInput::OnDisabled() {
  for (DashboardControl* control : Owner().GetComponentsInChildren<DashboardControl>(true)) {
    control->Release();
  }
}

void DashboardInput::OnDestroyed() {
  SetCar(nullptr);
}

}  // namespace kits
