// The car HUD: its exit request, its drags orbiting the car camera, and its blinker, light,
// hazard and horn controls, which go to the city scene controller's current car. The city scene
// controller shows it exactly while the player drives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "kits/vehicle/CarCamera.h"

namespace game {

class GameController;

class CarCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarCanvas)

  // Authored, else found at the start.
  engine::Ref<kits::CarCamera> camera;

  void OnDrag(const engine::PointerEventData& data);
  // Lets the player out of the current car when they sit in it.
  void OnExitCarButtonPressed();
  void OnRightBlinkerEnabled(bool enabled);
  void OnLeftBlinkerEnabled(bool enabled);
  void OnLightsEnabled(bool enabled);
  void OnEmergencyEnabled(bool enabled);
  void OnHornEnabled(bool enabled);

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  GameController* Controller() const;

  // A component handle: GameController's header includes this one.
  engine::Ref<engine::Component> gameController_;
};

}  // namespace game
