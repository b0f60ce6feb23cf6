/*
 * Runs the change between walking and driving around one shared state, the PlayerSeat, which holds
 * the current car and the in-car flag. OnCreated secures the seat, OnEnabled gathers the scene's
 * objects and subscribes to the HUD and the bus, and OnStart brings cameras, canvases and walker
 * in line with the flag. From then on OnPlayerInCarStateChanged moves the state, while HUD
 * requests go through CurrentController to whichever car the seat names.
 */
#include "game/city/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/core/SceneLoader.h"
#include "game/interaction/Gasoline.h"
#include "game/ownership/CarStateHolder.h"
#include "kits/character/LookController.h"
#include "kits/vehicle/VehicleSettings.h"

namespace game {

namespace {

void SetObjectActive(engine::Component* component, bool active) {
  if (component != nullptr) {
    component->Owner().SetActive(active);
  }
}

}  // namespace

void GameController::OnCreated() {
  // This is written to the shared vehicle settings, so it reaches beyond this controller's own
  // car.
  kits::VehicleSettings::Current().inputMode = kits::VehicleInputMode::MOBILE;
  // Maps set beforehand are kept as they are; the search only fills an empty list.
  if (maps.empty()) {
    for (InteractiveMap* map : engine::FindComponents<InteractiveMap>(true)) {
      maps.emplace_back(map);
    }
  }
  seat_ = Owner().GetComponent<PlayerSeat>();
  if (!seat_) {
    seat_ = &Owner().AddComponent<PlayerSeat>();
  }
  // The flag starts as walking even when the seat was already in the scene; the seat's car is left
  // untouched.
  seat_->SetPlayerInCar(false);
}

void GameController::OnEnabled() {
  // Looked up afresh on each enable, replacing whatever the fields held before.
  carCamera = engine::FindComponent<kits::CarCamera>();
  player = engine::FindComponent<kits::CharacterMotor>();
  fpsInput = engine::FindComponent<FPSInputController>();
  fpsCanvas = engine::FindComponent<FPSCanvas>();
  carCanvas = engine::FindComponent<CarCanvas>();
  gasolineUI = engine::FindComponent<GasolineUI>();
  gameSettings = GameSettings::Instance();
  if (CarCanvas* hud = carCanvas.Get()) {
    hud->onRequest.Add(this, &GameController::OnCarHudRequest);
  }
  GlobalEvents::onPlayerInCarStateChanged.Add(this, &GameController::OnPlayerInCarStateChanged);
  GlobalEvents::onRestartPressed.Add(this, &GameController::OnRestartPressed);
  GlobalEvents::onIntentToSwitchScene.Add(this, &GameController::OnIntentToSwitchScene);
}

void GameController::OnDisabled() {
  // The subscription is removed from the canvas held in carCanvas, so that field must not be
  // pointed at another canvas while this component is enabled.
  if (CarCanvas* hud = carCanvas.Get()) {
    hud->onRequest.Remove(this, &GameController::OnCarHudRequest);
  }
  GlobalEvents::onPlayerInCarStateChanged.Remove(this, &GameController::OnPlayerInCarStateChanged);
  GlobalEvents::onRestartPressed.Remove(this, &GameController::OnRestartPressed);
  GlobalEvents::onIntentToSwitchScene.Remove(this, &GameController::OnIntentToSwitchScene);
}

// The motor's object is preferred; the input controller's object serves only when there is no
// motor. Null when the scene has neither.
engine::SceneObject* GameController::Walker() const {
  if (kits::CharacterMotor* motor = player.Get()) {
    return &motor->Owner();
  }
  if (FPSInputController* input = fpsInput.Get()) {
    return &input->Owner();
  }
  return nullptr;
}

// Falls back to the walker itself when there is no input controller or it has no look controller,
// so maps still have something to follow.
engine::SceneObject* GameController::WalkerView() const {
  FPSInputController* input = fpsInput.Get();
  kits::LookController* look = input != nullptr ? input->fpsMotor.Get() : nullptr;
  if (look != nullptr) {
    return &look->ViewTransform().Owner();
  }
  return Walker();
}

// The car stays current after the player gets out, since nothing in this class clears it. Code
// that needs the player inside must check the flag as well.
std::optional<CarManager::Car> GameController::CurrentCar() const {
  if (const engine::SceneObject* car = seat_ ? seat_->car.Get() : nullptr) {
    return CarManager::Car(*car);
  }
  return std::nullopt;
}

kits::CarController* GameController::CurrentController() const {
  return seat_ ? seat_->CarComponent<kits::CarController>() : nullptr;
}

// The walker is placed before its object may be switched off, and the maps are aimed at its view
// whatever the flag says. The gauge is bound here only for a player already seated; otherwise that
// waits until a car is entered.
void GameController::OnStart() {
  PlaceWalkerAtCurrentCar();
  PointMapsAt(WalkerView());
  SetObjectActive(carCamera.Get(), IsPlayerInCar());
  SetObjectActive(carCanvas.Get(), IsPlayerInCar());
  if (engine::SceneObject* walker = Walker()) {
    walker->SetActive(!IsPlayerInCar());
  }
  SetObjectActive(fpsCanvas.Get(), !IsPlayerInCar());
  if (IsPlayerInCar() && CurrentController() != nullptr) {
    BindFuelGauge(CurrentController()->Owner());
  }
}

void GameController::PlaceWalkerAtCurrentCar() {
  const std::optional<CarManager::Car> current = CurrentCar();
  EnterExitCar* seat = current ? current->enterExit.Get() : nullptr;
  engine::SceneObject* point = seat != nullptr ? seat->getOutPosition.Get() : nullptr;
  engine::SceneObject* walker = Walker();
  if (point == nullptr || walker == nullptr) {
    engine::Log::Info(
        "GameController: no current car to start beside; the walker stays at the player start");
    return;
  }
  // Only the point's heading counts, so a point on a slope still starts the walker upright.
  const float heading = point->transform.EulerAngles().y;
  // The turn affects only where the walker looks, while the step back follows the point's own
  // heading. With the point at 90 degrees, the walker faces 120 but stands one unit behind along
  // 90.
  const engine::Quaternion facing = engine::Quaternion::Euler(0, heading + START_TURN_DEGREES, 0);
  const engine::Vector3 back =
      engine::Quaternion::Euler(0, heading, 0) * engine::Vector3::Forward() * START_STEP_BACK;
  walker->transform.SetPositionAndRotation(point->transform.Position() - back, facing);
}

void GameController::PointMapsAt(engine::SceneObject* target) {
  for (const engine::Ref<InteractiveMap>& map : maps) {
    if (InteractiveMap* m = map.Get()) {
      m->target = target;
    }
  }
}

void GameController::BindFuelGauge(const engine::SceneObject& car) {
  if (GasolineUI* gauge = gasolineUI.Get()) {
    gauge->SetGasoline(car.GetComponentInParent<Gasoline>(true));
  }
}

void GameController::OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car) {
  if (car == nullptr) {
    engine::Log::Warning("GameController: an in-car change without a car is ignored");
    return;
  }
  if (!seat_) {
    engine::Log::Warning("GameController: its player seat is gone; the in-car change is ignored");
    return;
  }
  // While the seat is held, a request that would change this car's occupancy is dropped before
  // anything is touched, so HUDs, maps and flag keep their values.
  if (seat_->IsHeld() && car->isPlayerIn != playerInCar) {
    engine::Log::Info(
        "GameController: the player sits in a copy of their car; leaving it or taking another "
        "car waits until the copy is given back");
    return;
  }
  if (playerInCar && !car->isPlayerIn) {
    // Leave the car the player sits in before taking another, so that car gives up control.
    const std::optional<CarManager::Car> current = CurrentCar();
    EnterExitCar* occupied = current ? current->enterExit.Get() : nullptr;
    if (occupied != nullptr && occupied != car && occupied->isPlayerIn) {
      occupied->Exit();
    }
    // Entering can be refused, which is why the lines after this branch read the car's isPlayerIn
    // instead of trusting the request.
    car->Enter(Walker());
    BindFuelGauge(car->Owner());
    seat_->car = &car->Owner();
    // Only a car with an ownership state becomes the default; any other can be driven without
    // changing that choice.
    const CarStateHolder* holder = car->Owner().GetComponent<CarStateHolder>();
    if (holder != nullptr && holder->state) {
      GameState::SetDefaultCar(holder->state->id);
    }
  } else if (car->isPlayerIn) {
    // Reached by a request to leave, and also by a request to enter a car the player is already
    // in.
    car->Exit();
  }
  // Both must hold for the driving HUD: a refused entry has the request without the flag and so
  // shows the walking canvas.
  const bool driving = playerInCar && car->isPlayerIn;
  SetObjectActive(fpsCanvas.Get(), !driving);
  SetObjectActive(carCanvas.Get(), driving);
  PointMapsAt(car->isPlayerIn ? &car->Owner() : WalkerView());
  // Must follow the update of the seat's car above, or the horn would be that of the previous car.
  kits::CarController* current = CurrentController();
  carHorn = current != nullptr ? current->Owner().GetComponentInChildren<Horn>(true) : nullptr;
  // The car's own flag: a refused seat or a second raise for the same car leaves the player
  // walking, and the flag says so.
  seat_->SetPlayerInCar(car->isPlayerIn);
}

void GameController::OnCarHudRequest(CarHudRequest request, bool enabled) {
  switch (request) {
    case CarHudRequest::RIGHT_BLINKER:
      OnRightBlinkerEnabled(enabled);
      break;
    case CarHudRequest::LEFT_BLINKER:
      OnLeftBlinkerEnabled(enabled);
      break;
    case CarHudRequest::LIGHTS:
      OnLightsEnabled(enabled);
      break;
    case CarHudRequest::EMERGENCY:
      OnEmergencyEnabled(enabled);
      break;
    case CarHudRequest::HORN:
      OnHornEnabled(enabled);
      break;
  }
}

// Both blinkers and the emergency lights write the same indicator mode, so the last request wins.
// Left on followed by emergency on gives ALL, and switching any one of them off gives OFF.
void GameController::OnRightBlinkerEnabled(bool enabled) {
  if (kits::CarController* car = CurrentController()) {
    car->SetIndicatorMode(enabled ? kits::IndicatorMode::RIGHT : kits::IndicatorMode::OFF);
  }
}

void GameController::OnLeftBlinkerEnabled(bool enabled) {
  if (kits::CarController* car = CurrentController()) {
    car->SetIndicatorMode(enabled ? kits::IndicatorMode::LEFT : kits::IndicatorMode::OFF);
  }
}

void GameController::OnEmergencyEnabled(bool enabled) {
  if (kits::CarController* car = CurrentController()) {
    car->SetIndicatorMode(enabled ? kits::IndicatorMode::ALL : kits::IndicatorMode::OFF);
  }
}

void GameController::OnLightsEnabled(bool enabled) {
  if (kits::CarController* car = CurrentController()) {
    // One HUD switch drives both beams together.
    car->lowBeamHeadLightsOn = enabled;
    car->highBeamHeadLightsOn = enabled;
  }
}

void GameController::OnHornEnabled(bool enabled) {
  Horn* horn = carHorn.Get();
  if (horn == nullptr) {
    return;
  }
  if (enabled) {
    // The bus hears of the start of a honk only; releasing the button just stops the sound.
    GlobalEvents::OnCarHorn(CurrentController());
    horn->Play();
  } else {
    horn->Stop();
  }
}

void GameController::OnUpdateGameSettings() {
  // The instance is asked for again when the reference taken on enabling is empty, and without
  // settings nothing is changed.
  GameSettings* settings = gameSettings ? gameSettings.Get() : GameSettings::Instance();
  if (settings == nullptr) {
    return;
  }
  // Inverted on purpose: manual transmission on means automatic reverse off.
  kits::VehicleSettings::Current().automaticReverse = !settings->ManualTransmission();
  const bool damage = settings->DamageEnabled();
  for (kits::CarController* car : engine::FindComponents<kits::CarController>(true)) {
    car->useDamage = damage;
  }
}

// Loads the active scene again, with the same arguments as a switch to another scene.
void GameController::OnRestartPressed() {
  SceneLoader::LoadScene(engine::SceneManager::Current().ActiveSceneIndex(), true, true,
                         engine::LoadMode::SINGLE);
}

void GameController::OnIntentToSwitchScene(int scene) {
  SceneLoader::LoadScene(scene, true, true, engine::LoadMode::SINGLE);
}

}  // namespace game
