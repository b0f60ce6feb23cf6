/*
 * Takes the player out of one car, seats them in another and later reverses the trade, announcing
 * each step on the global events. The own car's reference doubles as the sign that a swap stands.
 * RememberCopyPose has to run between Begin and End, or End has no later pose to fall back on than
 * the one Begin took.
 */
#include "game/missions/CarSwap.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerSeat.h"

namespace game {

namespace {

void PlaceAtRest(engine::SceneObject& car, engine::Vector3 position, engine::Quaternion rotation) {
  car.transform.SetPositionAndRotation(position, rotation);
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
  // Set only once a copy with a seat exists, so a failed Begin leaves Active() false.
  own_ = &own;
  copy_ = copy;
  copyPose_.reset();
  RememberCopyPose();
  GlobalEvents::OnPlayerInCarStateChanged(true, copy);
  // The hold starts after the copy is entered and End drops it before leaving, so no seat change
  // here is announced under it.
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
    PlaceAtRest(own->Owner(), copyObject.transform.Position(), copyObject.transform.Rotation());
    engine::Destroy(copyObject);
  } else if (copyPose_) {
    engine::Log::Warning("CarSwap: the copy is gone; the own car comes back where it was last");
    PlaceAtRest(own->Owner(), copyPose_->first, copyPose_->second);
  }
  copyPose_.reset();
  // Cleared before the event below, so its listeners already see no swap.
  own_ = nullptr;
  copy_ = nullptr;
  own->Owner().SetActive(true);
  GlobalEvents::OnPlayerInCarStateChanged(true, own);
}

void CarSwap::RememberCopyPose() {
  // A copy being destroyed is not read; the last good pose stays.
  if (EnterExitCar* copy = copy_.Get(); copy && !copy->Owner().IsDestroying()) {
    copyPose_.emplace(copy->Owner().transform.Position(), copy->Owner().transform.Rotation());
  }
}

}  // namespace game
