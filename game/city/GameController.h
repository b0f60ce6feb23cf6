// The controller of a playable city scene, one per scene: it settles the player's current car and
// whether the player sits in it (kept in the PlayerSeat beside it, for the code below the
// controller to read), and performs the switch between walking and driving when the
// bus raises onPlayerInCarStateChanged (seat, fuel gauge, HUDs, maps, default car). Only one car
// is occupied at a time: seating the player in another car lets them out of the old one first.
// It also turns the car HUD's requests into commands on the current car, applies the game
// settings to every car, and turns the bus's restart and scene-switch events into scene loads.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerSeat.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/EnterExitCar.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/FPSInputController.h"
#include "game/interaction/GasolineUI.h"
#include "game/interaction/Horn.h"
#include "game/map/InteractiveMap.h"
#include "game/ownership/CarManager.h"
#include "game/ui/GameSettings.h"
#include "kits/character/CharacterMotor.h"
#include "kits/vehicle/CarCamera.h"

namespace game {

class GameController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GameController)

  // The walker starts this many degrees clockwise of the current car's get-out point, one unit
  // behind it.
  static constexpr float START_TURN_DEGREES = 30;
  static constexpr float START_STEP_BACK = 1;

  // Maps whose target follows the player; every map of the scene when left empty.
  std::vector<engine::Ref<InteractiveMap>> maps;
  // Found when enabled.
  engine::Ref<kits::CarCamera> carCamera;
  engine::Ref<kits::CharacterMotor> player;
  engine::Ref<FPSInputController> fpsInput;
  engine::Ref<FPSCanvas> fpsCanvas;
  engine::Ref<CarCanvas> carCanvas;
  engine::Ref<GasolineUI> gasolineUI;
  engine::Ref<GameSettings> gameSettings;
  // The player's current car: named by the garage spawn while the scene is created, and whenever
  // the player gets into a car. None until then.
  std::optional<CarManager::Car> CurrentCar() const;
  // The current car's controller; null without a current car.
  kits::CarController* CurrentController() const;
  // Where the current car and the in-car flag are kept: the seat beside the controller (made
  // when the controller is created if the scene has none there).
  PlayerSeat* Seat() const { return seat_.Get(); }
  // The current car's horn, looked up after each in/out change; null without one.
  engine::Ref<Horn> carHorn;

  GameController() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("maps", &GameController::maps);
  }
  CITYDRIVE_COPY_BY_FIELDS(GameController, engine::Component)

  // Whether the player sits in the car that took them: the car's own in/out flag after the
  // last change.
  bool IsPlayerInCar() const { return seat_ && seat_->IsPlayerInCar(); }

  // The car HUD's requests, on the current car (nothing without one).
  void OnRightBlinkerEnabled(bool enabled);
  void OnLeftBlinkerEnabled(bool enabled);
  void OnLightsEnabled(bool enabled);
  void OnEmergencyEnabled(bool enabled);
  // Honks (and tells the bus) while held; nothing when the current car has no horn.
  void OnHornEnabled(bool enabled);
  // Transmission to the kit, damage to every car of the scene; cars spawned later keep their
  // template's damage switch until the next call.
  void OnUpdateGameSettings();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;

 private:
  void OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car);
  void OnRestartPressed();
  void OnIntentToSwitchScene(int scene);

  engine::SceneObject* Walker() const;
  // The walker's view (the look controller's camera child), what the maps follow on foot.
  engine::SceneObject* WalkerView() const;
  void PlaceWalkerAtCurrentCar();
  void PointMapsAt(engine::SceneObject* target);
  void BindFuelGauge(const engine::SceneObject& car);

  void OnCarHudRequest(CarHudRequest request, bool enabled);

  engine::Ref<PlayerSeat> seat_;
};

}  // namespace game
