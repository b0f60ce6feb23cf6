// The on-screen driving controls (pedals, handbrake, steering buttons or wheel) bound to one
// car: the bound car reads them every frame together with the keyboard and pad. Its controls
// are the DashboardControl components among its children, inactive ones skipped. Only one car
// is bound at a time; binding another unbinds the first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DriverControls.h"

namespace kits {

class DashboardInput final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DashboardInput)

  // Null unbinds.
  void SetCar(CarController* car);
  CarController* Car() const { return car_.Get(); }
  // What the controls hold now; nothing while this dashboard is not active and enabled.
  ControlState State() const;

 protected:
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Ref<CarController> car_;
};

}  // namespace kits
