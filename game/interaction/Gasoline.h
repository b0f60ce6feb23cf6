// A car's fuel tank, 0 (empty) to 1 (full), kept per car under the hashed key "<carId>_gasoline".
// While the player drives the car with the engine on, it drains by useSpeed per second of frame
// time (not by distance); below GASOLINE_TRESHOLD the engine is stopped, and it is started again
// once there is fuel. The level is read when the tank is enabled and stored when it is disabled,
// on every Refuel, when the player gets out and when the application loses focus or pauses, so a
// killed process keeps what was burnt up to then. A disabled tank leaves the engine running.
// With storeWrites off (another player's car of the same model) it never writes the store.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/MobileBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "kits/vehicle/CarController.h"

namespace game {

class Gasoline final : public MobileBehaviour {
 public:
  CITYDRIVE_COMPONENT(Gasoline)

  static constexpr float GASOLINE_TRESHOLD = 0.01f;

  float defaultValue = 1;
  float useSpeed = 0.0001f;  // tank fraction per second of driving
  float gasoline = 1;
  engine::Event<float> onGasolineUpdate;
  // Where the gas station's pistol docks at the filler.
  engine::Ref<engine::SceneObject> pistolPosition;
  engine::Ref<kits::CarController> car;
  engine::Ref<EnterExitCar> enterExit;
  bool engineRunning = false;
  std::string carId;
  bool storeWrites = true;

  // Adds without clamping and stores at once; the next drain step brings a level above 1 back.
  void Refuel(float value);
  void Save();
  void RefreshEngineState();
  // The logical key of this car's level.
  std::string StoreKey() const;

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  bool wasPlayerIn_ = false;
};

}  // namespace game
