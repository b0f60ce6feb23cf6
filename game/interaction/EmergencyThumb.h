// The hazard-lights toggle on a car's dashboard: on exactly while the car's indicator mode is
// all; switching it sets the mode to all or off.
#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/InteractiveToggleThumb.h"
#include "kits/vehicle/CarController.h"

namespace game {

class EmergencyThumb final : public InteractiveToggleThumb {
 public:
  CITYDRIVE_COMPONENT(EmergencyThumb)

  // Among its parents, found when created.
  engine::Ref<kits::CarController> car;

  EmergencyThumb() = default;
  EmergencyThumb(const EmergencyThumb& other) : InteractiveToggleThumb(other) {}

  void OnThumbCreated(engine::SceneObject& control) override;
  void OnToggleValueChanged(bool value) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnIndicatorChanged(kits::IndicatorMode mode);
  void ShowMode(kits::IndicatorMode mode);

  engine::Ref<kits::CarController> listened_;
};

}  // namespace game
