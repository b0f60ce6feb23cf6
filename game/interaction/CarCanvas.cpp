/*
 * Shows the current car's state on the HUD and turns button presses into events or requests.
 * Enabling reads the indicator, light and door state it needs and subscribes to later changes;
 * disabling undoes those subscriptions. Speed, distance and the exit button are instead polled on
 * each UI pass. The car and body are looked up through the player's seat, so everything here copes
 * with there being none.
 */
#include "game/interaction/CarCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "game/core/GlobalEvents.h"

namespace game {

namespace {

bool AnyDoorOpen(const CarBehaviour& body) {
  for (CarPartType door :
       {CarPartType::DOOR_FL, CarPartType::DOOR_FR, CarPartType::DOOR_RL, CarPartType::DOOR_RR}) {
    if (body.IsCarPartOpened(door)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string CarCanvas::OdometerText(float kilometres) {
  // The cast drops the fraction, so 12.9 km reads "000012" and the figure moves on only when a
  // kilometre is complete.
  return engine::Format("{0:000000}", static_cast<int64_t>(kilometres));
}

void CarCanvas::OnCreated() {
  seat_ = PlayerSeat::Find();
}

void CarCanvas::OnStart() {
  if (!camera) {
    camera = engine::FindComponent<kits::CarCamera>(true);
  }
}

kits::CarController* CarCanvas::CurrentController() const {
  return seat_ ? seat_->CarComponent<kits::CarController>() : nullptr;
}

CarBehaviour* CarCanvas::CurrentBody() const {
  return seat_ ? seat_->CarComponent<CarBehaviour>() : nullptr;
}

void CarCanvas::OnEnabled() {
  if (engine::Image* surface = touchImage.Get()) {
    surface->SetEnabled(true);
  }
  // The HUD is authored active, so it is enabled at load, possibly before any car is current.
  kits::CarController* car = CurrentController();
  odometer = car ? car->Owner().GetComponent<Odometer>() : nullptr;
  // Remembered because the current car may differ by the time the HUD is disabled, and the
  // listener must come off the car it was added to.
  listenedCar_ = car;
  if (car) {
    car->onIndicatorChanged.AddListener(this, &CarCanvas::OnIndicatorChanged);
    if (engine::Toggle* lights = lightsToggle.Get()) {
      // Set without notifying, so that showing the car's state does not count as the player
      // switching the lights.
      lights->SetIsOnWithoutNotify(car->highBeamHeadLightsOn);
    }
  }
  listenedBody_ = CurrentBody();
  if (CarBehaviour* body = listenedBody_.Get()) {
    body->onCarPartStateChanged.Add(this, &CarCanvas::OnCarPartStateChanged);
    AnyDoorOpened = AnyDoorOpen(*body);
    UpdateDoorWarning(*body);
  }
  GlobalEvents::onPlayerInCarStateChanged.Add(this, &CarCanvas::OnPlayerInCarStateChanged);
}

void CarCanvas::OnDisabled() {
  if (engine::Image* surface = touchImage.Get()) {
    surface->SetEnabled(false);
  }
  if (kits::CarController* car = listenedCar_.Get()) {
    car->onIndicatorChanged.RemoveListener(this, &CarCanvas::OnIndicatorChanged);
  }
  if (CarBehaviour* body = listenedBody_.Get()) {
    body->onCarPartStateChanged.Remove(this, &CarCanvas::OnCarPartStateChanged);
  }
  listenedCar_ = nullptr;
  listenedBody_ = nullptr;
  GlobalEvents::onPlayerInCarStateChanged.Remove(this, &CarCanvas::OnPlayerInCarStateChanged);
}

void CarCanvas::OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car) {
  if (playerInCar && car) {
    // Only entering a car changes the odometer; after leaving, the readout keeps the one it had.
    odometer = car->Owner().GetComponent<Odometer>();
  }
}

void CarCanvas::OnCarPartStateChanged(CarPart&, bool) {
  if (CarBehaviour* body = listenedBody_.Get()) {
    // All four doors are checked again, since closing one may leave another open.
    UpdateDoorWarning(*body);
  }
}

void CarCanvas::UpdateDoorWarning(const CarBehaviour& body) {
  if (GUIGroup* warning = openedDoorIndicator.Get()) {
    warning->SetVisible(AnyDoorOpen(body));
  }
}

// Sets both toggles on every change, so going from LEFT to RIGHT clears the left one, and any
// other mode clears both.
void CarCanvas::OnIndicatorChanged(kits::IndicatorMode mode) {
  if (engine::Toggle* left = leftToggle.Get()) {
    left->SetIsOnWithoutNotify(mode == kits::IndicatorMode::LEFT);
  }
  if (engine::Toggle* right = rightToggle.Get()) {
    right->SetIsOnWithoutNotify(mode == kits::IndicatorMode::RIGHT);
  }
}

void CarCanvas::OnUiPass() {
  if (engine::Button* exit = carExitButton.Get()) {
    const CarBehaviour* body = CurrentBody();
    // Needs a current car with its front left door open and a seat that is not held.
    const bool offer =
        body && body->IsCarPartOpened(CarPartType::DOOR_FL) && !(seat_ && seat_->IsHeld());
    // The active state is written only when it differs, not on every pass.
    if (exit->Owner().ActiveSelf() != offer) {
      exit->Owner().SetActive(offer);
    }
  }
  if (engine::Text* speed = speedText.Get()) {
    const kits::CarController* car = CurrentController();
    // The fraction is cut, not rounded: 57.9 shows as 57, and no car shows as 0.
    speed->text = engine::ToInvariantString(static_cast<int64_t>(car ? car->Speed() : 0));
  }
  if (engine::Text* distance = odometerText.Get()) {
    distance->text = OdometerText(odometer ? odometer->PassedDistance() : 0);
  }
}

void CarCanvas::OnDrag(const engine::PointerEventData& data) {
  if (kits::CarCamera* rig = camera.Get()) {
    rig->OnDrag(data);
  }
}

void CarCanvas::OnExitCarButtonPressed() {
  const engine::SceneObject* car = seat_ ? seat_->car.Get() : nullptr;
  EnterExitCar* seat = car != nullptr ? car->GetComponentInChildren<EnterExitCar>(true) : nullptr;
  // The press only raises the event, and only while the seat has the player in it, so a repeated
  // press after getting out does nothing.
  if (seat != nullptr && seat->isPlayerIn) {
    GlobalEvents::OnPlayerInCarStateChanged(false, seat);
  }
}

// Like the four handlers below, passes the control's new state on under its own request and leaves
// the car untouched.
void CarCanvas::OnRightBlinkerEnabled(bool enabled) {
  onRequest.Invoke(CarHudRequest::RIGHT_BLINKER, enabled);
}
void CarCanvas::OnLeftBlinkerEnabled(bool enabled) {
  onRequest.Invoke(CarHudRequest::LEFT_BLINKER, enabled);
}
void CarCanvas::OnLightsEnabled(bool enabled) {
  onRequest.Invoke(CarHudRequest::LIGHTS, enabled);
}
void CarCanvas::OnEmergencyEnabled(bool enabled) {
  onRequest.Invoke(CarHudRequest::EMERGENCY, enabled);
}
void CarCanvas::OnHornEnabled(bool enabled) {
  onRequest.Invoke(CarHudRequest::HORN, enabled);
}

}  // namespace game
