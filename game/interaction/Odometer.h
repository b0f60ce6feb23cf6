// The kilometres the player has driven a car, kept per car under the hashed key
// "<carId>_passed_distance". While the player sits in the car each frame adds the car's speed
// (km/h, never negative) times the frame time, so it never counts down. The total is read when
// enabled and stored when disabled, when the player gets out and when the application loses
// focus or pauses. With storeWrites off (another player's car of the same model) it never
// writes the store.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/core/MobileBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "kits/vehicle/CarController.h"

namespace game {

class Odometer final : public MobileBehaviour {
 public:
  CITYDRIVE_COMPONENT(Odometer)

  engine::Ref<kits::CarController> car;
  engine::Ref<EnterExitCar> enterExit;
  std::string carId;
  bool storeWrites = true;

  float PassedDistance() const { return passedDistance_; }
  void SetPassedDistance(float kilometres) { passedDistance_ = kilometres; }
  // The stored total, read or written directly.
  float TotalPassedDistance() const;
  void SetTotalPassedDistance(float kilometres) const;
  std::string StoreKey() const;

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  float passedDistance_ = 0;
  bool wasPlayerIn_ = false;
};

}  // namespace game
