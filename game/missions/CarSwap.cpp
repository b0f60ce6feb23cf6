#include "game/missions/CarSwap.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerSeat.h"

namespace game {

namespace {

void PlaceAtRest(engine::SceneObject& car, const engine::Transform& pose) {
  car.transform.SetPositionAndRotation(pose.Position(), pose.Rotation());
  if (auto* body = car.GetComponent<engine::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void HoldSeat(bool held) {
  if (PlayerSeat* seat = PlayerSeat::Find()) {
    seat->SetHeld(held);
  }
}

}  // namespace

EnterExitCar* CarSwap::Begin(EnterExitCar& own, const MakeCopy& make) {
  if (Active()) {
    engine::Log::Warning("CarSwap: a swap already stands; the second one is refused");
    return nullptr;
  }
  GlobalEvents::OnPlayerInCarStateChanged(false, &own);
  own.Owner().SetActive(false);
  engine::SceneObject* made = make ? make() : nullptr;
  EnterExitCar* copy = made ? made->GetComponentInChildren<EnterExitCar>(true) : nullptr;
  if (!copy) {
    engine::Log::Warning("CarSwap: no copy with a seat was made; the own car comes back");
    if (made) {
      made->SetActive(false);
      engine::Destroy(*made);
    }
    own.Owner().SetActive(true);
    GlobalEvents::OnPlayerInCarStateChanged(true, &own);
    return nullptr;
  }
  own_ = &own;
  copy_ = copy;
  GlobalEvents::OnPlayerInCarStateChanged(true, copy);
  HoldSeat(true);
  return copy;
}

void CarSwap::End() {
  EnterExitCar* own = own_.Get();
  if (!own) {
    return;
  }
  HoldSeat(false);
  if (EnterExitCar* copy = copy_.Get()) {
    GlobalEvents::OnPlayerInCarStateChanged(false, copy);
    engine::SceneObject& copyObject = copy->Owner();
    copyObject.SetActive(false);
    PlaceAtRest(own->Owner(), copyObject.transform);
    engine::Destroy(copyObject);
  }
  own_ = nullptr;
  copy_ = nullptr;
  own->Owner().SetActive(true);
  GlobalEvents::OnPlayerInCarStateChanged(true, own);
}

}  // namespace game
