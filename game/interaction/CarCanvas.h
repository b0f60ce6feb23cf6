// The car HUD: speed and odometer readouts, the exit button (shown while the driver's door is
// open), the open-door warning, the blinker, light, hazard and horn controls (raised as requests
// that the city scene controller carries out on the current car), and drags that orbit the car
// camera. It follows the current car only between its own enable and disable; with no current car
// it shows nothing of a car. The city scene controller shows it exactly while the player drives.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PlayerSeat.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "game/interaction/Odometer.h"
#include "game/ui/GUIGroup.h"
#include "kits/vehicle/CarCamera.h"
#include "kits/vehicle/CarController.h"

namespace game {

enum class CarHudRequest { RIGHT_BLINKER, LEFT_BLINKER, LIGHTS, EMERGENCY, HORN };

class CarCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarCanvas)

  // Authored, else found at the start.
  engine::Ref<kits::CarCamera> camera;
  // The drag surface: enabled exactly while the HUD is.
  engine::Ref<engine::Image> touchImage;
  engine::Ref<engine::Button> carExitButton;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Text> odometerText;
  engine::Ref<engine::Toggle> lightsToggle;
  engine::Ref<engine::Toggle> leftToggle;
  engine::Ref<engine::Toggle> rightToggle;
  engine::Ref<GUIGroup> openedDoorIndicator;
  // A door was open when the HUD was enabled.
  bool AnyDoorOpened = false;
  engine::Ref<Odometer> odometer;
  // The blinker, light, hazard and horn controls' requests, with the control's new state.
  engine::Delegate<CarHudRequest, bool> onRequest;

  CarCanvas() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("camera", &CarCanvas::camera);
    v("touchImage", &CarCanvas::touchImage);
    v("carExitButton", &CarCanvas::carExitButton);
    v("speedText", &CarCanvas::speedText);
    v("odometerText", &CarCanvas::odometerText);
    v("lightsToggle", &CarCanvas::lightsToggle);
    v("leftToggle", &CarCanvas::leftToggle);
    v("rightToggle", &CarCanvas::rightToggle);
    v("openedDoorIndicator", &CarCanvas::openedDoorIndicator);
  }
  CITYDRIVE_COPY_BY_FIELDS(CarCanvas, Component)

  void OnDrag(const engine::PointerEventData& data);
  // Lets the player out of the current car when they sit in it.
  void OnExitCarButtonPressed();
  void OnRightBlinkerEnabled(bool enabled);
  void OnLeftBlinkerEnabled(bool enabled);
  void OnLightsEnabled(bool enabled);
  void OnEmergencyEnabled(bool enabled);
  void OnHornEnabled(bool enabled);

  // The odometer line: whole kilometres in six digits ("000012").
  static std::string OdometerText(float kilometres);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;
  void OnUiPass() override;

 private:
  kits::CarController* CurrentController() const;
  CarBehaviour* CurrentBody() const;
  void OnIndicatorChanged(kits::IndicatorMode mode);
  void OnCarPartStateChanged(CarPart& part, bool isOpened);
  void OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car);
  void UpdateDoorWarning(const CarBehaviour& body);

  // The scene's, found when created.
  engine::Ref<PlayerSeat> seat_;
  // What the HUD listens to since it was enabled.
  engine::Ref<kits::CarController> listenedCar_;
  engine::Ref<CarBehaviour> listenedBody_;
};

}  // namespace game
