/*
 * Keeps a running distance in memory and writes it to the store only at certain moments, not on
 * each driven frame. Enabling loads the total, OnFrame adds to it, and the disable, pause, focus
 * and exit paths all save through SetTotalPassedDistance, where storeWrites is checked.
 */
#include "game/interaction/Odometer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/interaction/HashedFloat.h"

namespace game {

std::string Odometer::StoreKey() const {
  return engine::Format("{0}_passed_distance", carId);
}

float Odometer::TotalPassedDistance() const {
  return HashedFloat::Get(StoreKey(), 0);
}

void Odometer::SetTotalPassedDistance(float kilometres) const {
  if (!storeWrites) {
    return;
  }
  HashedFloat::Set(StoreKey(), kilometres);
}

void Odometer::OnApplicationPause(bool paused) {
  if (paused) {
    SetTotalPassedDistance(passedDistance_);
  }
}

void Odometer::OnApplicationFocus(bool focused) {
  if (!focused) {
    SetTotalPassedDistance(passedDistance_);
  }
}

void Odometer::OnCreated() {
  car = Owner().GetComponent<kits::CarController>();
  enterExit = Owner().GetComponent<EnterExitCar>();
}

void Odometer::OnEnabled() {
  MobileBehaviour::OnEnabled();
  // Replaces any value set while disabled. The key is built from carId, so carId must be set
  // before this runs.
  passedDistance_ = TotalPassedDistance();
  wasPlayerIn_ = enterExit && enterExit->isPlayerIn;
}

void Odometer::OnDisabled() {
  MobileBehaviour::OnDisabled();
  SetTotalPassedDistance(passedDistance_);
}

void Odometer::OnFrame() {
  MobileBehaviour::OnFrame();
  const bool playerIn = enterExit && enterExit->isPlayerIn;
  if (playerIn && car) {
    // Kilometres per hour times seconds, over 3600, gives kilometres: 90 km/h for 0.02 s adds
    // 0.0005.
    passedDistance_ += std::max(car->Speed(), 0.0f) * engine::Time::DeltaTime() / 3600.0f;
  } else if (wasPlayerIn_) {
    // Runs on the first frame after the player gets out; wasPlayerIn_ then turns false, so later
    // frames outside write nothing.
    SetTotalPassedDistance(passedDistance_);
  }
  wasPlayerIn_ = playerIn;
}

}  // namespace game
