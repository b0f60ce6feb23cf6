/*
 * Runs a refuelling stop as a small state machine over CarInPlace, PistolInCar and PaymentDone.
 * Trigger, touch and dialog events change the flags, and UpdateState then brings the indicators,
 * the payment collider and the dialog in line with them. OnCarInPlace picks the tank and fixes the
 * price, the pistol travels in one routine at a time, and ProcessPayment takes the money and fills
 * the tank. OnCreated has to come before any return to the pump, because it records the pose and
 * parent the pistol goes back to.
 */
#include "game/ownership/GasStation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/core/GlobalEvents.h"
#include "game/ownership/GasPistol.h"
#include "game/ownership/GasStationPaymentDialog.h"
#include "game/ui/UIPopup.h"

namespace game {

// With maxRefuelCost 1000, a level of 0.25 leaves 0.75 missing and costs 750. A level above 1
// costs 0, and one below 0 costs the full 1000.
int32_t GasStation::CostFor(float level) const {
  const float missing = std::clamp(1.0f - level, 0.0f, 1.0f);
  return static_cast<int32_t>(missing * static_cast<float>(maxRefuelCost));
}

void GasStation::SetMarker(CameraTarget* marker, bool enabled) {
  if (marker) {
    marker->SetEnabled(enabled);
  }
}

void GasStation::OnCreated() {
  money = engine::FindComponent<PlayerMoney>();
  playerSeat = PlayerSeat::Find();
  if (pistol) {
    pistolPosition = pistol->transform.Position();
    pistolRotation = pistol->transform.Rotation();
    engine::Transform* parent = pistol->transform.Parent();
    pistolRoot = parent ? &parent->Owner() : nullptr;
  }
  rope = Owner().GetComponentInChildren<kits::Rope>(true);
  SetMarker(girlTarget.Get(), false);
  SetMarker(pistolTarget.Get(), false);
  if (gasPistolThrowed) {
    gasPistolThrowed->SetActive(false);
    if (auto* thrown = gasPistolThrowed->GetComponent<GasPistol>()) {
      thrown->onInteract.AddListener(this, &GasStation::OnThrowedPistolClick);
    }
  }
}

void GasStation::OnEnabled() {
  if (rope) {
    rope->Regenerate();
  }
  UpdateState();
}

void GasStation::OnDisabled() {
  StopAllRoutines();
  move_ = {};
}

void GasStation::UpdateState() {
  if (carPlaceIndicator) {
    carPlaceIndicator->SetEnabled(!CarInPlace);
  }
  if (pistolThumb) {
    pistolThumb->Owner().SetActive(CarInPlace);
  }
  const bool open = PaymentOpen();
  if (paymentPlaceIndicator) {
    paymentPlaceIndicator->SetEnabled(open);
  }
  if (paymentPlaceCollider) {
    paymentPlaceCollider->SetEnabled(open);
  }
  if (!open) {
    // A switched-off trigger reports no exit: close what the walker opened there.
    SubscribePayment(false);
    if (paymentDialog && paymentDialog->IsVisible()) {
      paymentDialog->SetVisible(false);
    }
  }
}

void GasStation::OnCarInPlace(bool inPlace) {
  // A repeated report of the same state is dropped; a second entry would otherwise clear
  // PaymentDone and price the stop again.
  if (inPlace == CarInPlace) {
    return;
  }
  Gasoline* tank = nullptr;
  if (inPlace) {
    // The tank is taken from the car the player's seat reports, not from the collider that touched
    // the trigger.
    kits::CarController* car =
        playerSeat ? playerSeat->CarComponent<kits::CarController>() : nullptr;
    tank = car ? car->Owner().GetComponent<Gasoline>() : nullptr;
    if (!tank) {
      // Nothing the station could fill: it stays idle.
      return;
    }
  }
  CarInPlace = inPlace;
  if (!inPlace && PistolInCar) {
    SetMarker(girlTarget.Get(), false);
    SetMarker(pistolTarget.Get(), false);
    // The torn-off pistol takes over the parent and pose the pump pistol has at this moment, so it
    // appears exactly where that one was.
    if (gasPistolThrowed && pistol) {
      gasPistolThrowed->transform.SetParent(pistol->transform.Parent(), false);
      gasPistolThrowed->transform.SetPositionAndRotation(pistol->transform.Position(),
                                                         pistol->transform.Rotation());
      gasPistolThrowed->SetActive(true);
    }
    // The move runs on the station, so the pistol still travels home although it is switched off
    // right after.
    MovePistolToGasStation();
    if (pistol) {
      pistol->SetActive(false);
    }
    if (rope) {
      rope->Owner().SetActive(false);
    }
  }
  if (inPlace && pistol && !pistol->ActiveSelf()) {
    // The last car tore the pistol off and nobody touched it since: the pump has one again.
    ReturnPistolToPump();
  }
  // The previous car is unhooked before carBehaviour is replaced, so lid changes of a car that has
  // left no longer reach the station.
  if (carBehaviour) {
    carBehaviour->onCarPartStateChanged.Remove(this, &GasStation::OnCarPartStateChanged);
  }
  currentCarGasoline = tank;
  carBehaviour = nullptr;
  if (inPlace) {
    carBehaviour = tank->Owner().GetComponent<CarBehaviour>();
    if (carBehaviour) {
      carBehaviour->onCarPartStateChanged.Add(this, &GasStation::OnCarPartStateChanged);
    }
    // The price is fixed from the tank's level on arrival, and ProcessPayment charges this figure.
    // It must be set before Attach, which shows it.
    RefuelCost = CostFor(tank->gasoline);
    if (paymentDialog) {
      paymentDialog->Attach(*this);
    }
    // Cleared before ShowPistolHint, which would otherwise pick the title of a paid stop.
    PaymentDone = false;
    ShowPistolHint();
    SetMarker(pistolTarget.Get(), true);
    SetMarker(girlTarget.Get(), false);
  } else {
    SetMarker(pistolTarget.Get(), false);
  }
  PaymentDone = false;
  UpdateState();
}

void GasStation::OnPistolClick() {
  if (gasPistolThrowed) {
    gasPistolThrowed->SetActive(false);
  }
  if (PistolInCar) {
    MovePistolToGasStation();
  } else {
    MovePistolToCar();
  }
}

void GasStation::MovePistolToCar() {
  engine::SceneObject* dock =
      currentCarGasoline ? currentCarGasoline->pistolPosition.Get() : nullptr;
  const bool lidOpen = carBehaviour && carBehaviour->IsCarPartOpened(CarPartType::GAS_TANK);
  // No car, a shut lid and a missing dock all end in the same popup; only a missing dock with the
  // lid open is also logged.
  if (!CarInPlace || !lidOpen || !dock) {
    if (CarInPlace && lidOpen) {
      engine::Log::Warning(engine::Format(
          "GasStation [{0}]: the car has no pistol dock at its filler", Owner().Name()));
    }
    UIPopup::ShowPopup(titleTextId, openGasTankTextId, true, POPUP_SECONDS, POPUP_FADE_SECONDS);
    return;
  }
  StartMove(dock->transform.Position(), dock->transform.Rotation(), dock);
  // Set as the move starts, so another click already sends the pistol back. The payment place is
  // switched on later, by the UpdateState at the end of MovePistol.
  PistolInCar = true;
  SetMarker(pistolTarget.Get(), PaymentDone);
  SetMarker(girlTarget.Get(), !PaymentDone);
}

void GasStation::MovePistolToGasStation() {
  StartMove(pistolPosition, pistolRotation, pistolRoot.Get());
  PistolInCar = false;
  // An unpaid return brings the pistol marker back for another try; after payment both markers
  // stay off.
  SetMarker(pistolTarget.Get(), !PaymentDone);
  SetMarker(girlTarget.Get(), false);
  // Payment closes now, not when the pistol has arrived.
  UpdateState();
}

void GasStation::StartMove(engine::Vector3 position, engine::Quaternion rotation,
                           engine::SceneObject* root) {
  // Two moves running together would pull the pistol towards different ends.
  StopRoutine(move_);
  move_ = StartRoutine(MovePistol(position, rotation, root, pistolMoveTime));
}

engine::Routine GasStation::MovePistol(engine::Vector3 position, engine::Quaternion rotation,
                                       engine::Ref<engine::SceneObject> root, float time) {
  co_await engine::WaitFrame{};
  if (!pistol) {
    co_return;
  }
  const engine::Vector3 startPosition = pistol->transform.Position();
  const engine::Quaternion startRotation = pistol->transform.Rotation();
  float timer = 0;
  while (timer <= time) {
    // With time 0.5 and timer 0.125, t is 0.25. A time of 0 gives t = 1 at once instead of
    // dividing by zero.
    const float t = time > 0 ? std::clamp(timer / time, 0.0f, 1.0f) : 1.0f;
    pistol->transform.SetPositionAndRotation(engine::Vector3::Lerp(startPosition, position, t),
                                             engine::Quaternion::Lerp(startRotation, rotation, t));
    const float frameSeconds = engine::Time::DeltaTime();
    timer += frameSeconds;
    co_await engine::WaitSeconds{frameSeconds};
    // The pistol may disappear while the routine is suspended, so it is tested again after each
    // wait.
    if (!pistol) {
      co_return;
    }
  }
  // The last pass usually stops short of t = 1, so the exact target is set before the pistol joins
  // its new parent; a null root leaves it without one.
  pistol->transform.SetPositionAndRotation(position, rotation);
  pistol->transform.SetParent(root ? &root->transform : nullptr, true);
  UpdateState();
}

void GasStation::OnPlayerInPaymentPlace(bool inPlace) {
  if (!paymentDialog) {
    return;
  }
  const bool show = inPlace && PaymentOpen();
  paymentDialog->SetVisible(show);
  SubscribePayment(show);
}

void GasStation::SubscribePayment(bool subscribe) {
  // The remembered flag makes repeated calls harmless: the click handler is added once, and
  // UpdateState may unsubscribe as often as it runs.
  if (!paymentDialog || subscribe == paymentSubscribed_) {
    return;
  }
  if (subscribe) {
    paymentDialog->onClick.Add(this, &GasStation::OnPaymentClick);
  } else {
    paymentDialog->onClick.Remove(this, &GasStation::OnPaymentClick);
  }
  paymentSubscribed_ = subscribe;
}

void GasStation::OnPaymentClick() {
  ProcessPayment();
}

void GasStation::ProcessPayment() {
  // PaymentOpen is asked again here, so a further click on a paid stop takes no money.
  if (!money || !PaymentOpen() || !currentCarGasoline) {
    return;
  }
  // On refusal nothing has changed yet: the tank is not filled, the dialog stays open and the
  // player can try again.
  if (!money->GetMoney(RefuelCost)) {
    UIPopup::ShowRefusal(titleTextId, notEnoughMoneyTextId);
    return;
  }
  currentCarGasoline->Refuel(1);
  // Set before UpdateState, which then finds payment closed, switches the payment place off and
  // drops the click subscription.
  PaymentDone = true;
  if (paymentDialog) {
    paymentDialog->SetVisible(false);
  }
  UpdateState();
  ShowPistolHint();
  SetMarker(pistolTarget.Get(), true);
  SetMarker(girlTarget.Get(), false);
  GlobalEvents::OnRefuelCarInGasStation();
}

void GasStation::OnCarPartStateChanged(CarPart& part, bool isOpened) {
  if (part.type != CarPartType::GAS_TANK) {
    return;
  }
  // Shutting the lid on the pistol sends it back to the pump, whether or not the stop is paid.
  if (!isOpened && PistolInCar) {
    MovePistolToGasStation();
  }
  ShowPistolHint();
}

// The pistol marker names the next step: a shut lid comes before the pistol.
void GasStation::ShowPistolHint() {
  if (!pistolTarget) {
    return;
  }
  const bool lidOpen = carBehaviour && carBehaviour->IsCarPartOpened(CarPartType::GAS_TANK);
  // PaymentDone is tested first, so once the stop is paid the lid no longer affects the title.
  pistolTarget->SetTitle(PaymentDone ? getPistolTargetTextId
                         : lidOpen   ? putPistolTargetTextId
                                     : openGasTankTextId);
}

void GasStation::ReturnPistolToPump() {
  if (pistol) {
    pistol->SetActive(true);
    pistol->transform.SetParent(pistolRoot ? &pistolRoot->transform : nullptr, true);
    pistol->transform.SetPositionAndRotation(pistolPosition, pistolRotation);
  }
  if (rope) {
    rope->Owner().SetActive(true);
    rope->Regenerate();
  }
}

void GasStation::OnThrowedPistolClick() {
  if (engine::SceneObject* thrown = gasPistolThrowed.Get()) {
    // Moved under the station so that it no longer follows the car, then pushed against its own
    // forward direction.
    thrown->transform.SetParent(&Owner().transform, true);
    thrown->transform.SetPosition(thrown->transform.Position() -
                                  thrown->transform.Forward() * THROWN_PISTOL_PUSH);
  }
  ReturnPistolToPump();
}

}  // namespace game
