/*
 * Burns a car's fuel in the late frame step and stops or restarts its engine by the level. The
 * level lives in memory while driving and reaches the store only through Save, which the events
 * that end or interrupt driving call.
 */
#include "game/interaction/Gasoline.h"

#include <algorithm>

#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/interaction/HashedFloat.h"

namespace game {

std::string Gasoline::StoreKey() const {
  return engine::Format("{0}_gasoline", carId);
}

void Gasoline::Refuel(float value) {
  gasoline += value;
  Save();
}

void Gasoline::Save() {
  if (!storeWrites) {
    return;
  }
  HashedFloat::Set(StoreKey(), gasoline);
}

void Gasoline::RefreshEngineState() {
  if (!car) {
    return;
  }
  // The flag engineRunning is cleared only when this tank kills the engine, so an engine stopped
  // by something else while the flag is set is not restarted here. A tank at 0 refuelled by 0.2
  // passes the threshold and starts again.
  if (gasoline < GASOLINE_TRESHOLD) {
    if (car->EngineRunning()) {
      car->KillEngine();
      engineRunning = false;
    }
  } else if (!car->EngineRunning() && !engineRunning) {
    engineRunning = true;
    car->StartEngine();
  }
}

void Gasoline::OnApplicationPause(bool paused) {
  if (paused) {
    Save();
  }
}

void Gasoline::OnApplicationFocus(bool focused) {
  if (!focused) {
    Save();
  }
}

void Gasoline::OnCreated() {
  car = Owner().GetComponent<kits::CarController>();
  enterExit = Owner().GetComponent<EnterExitCar>();
  engineRunning = car && car->EngineRunning() && car->canControl;
}

void Gasoline::OnEnabled() {
  MobileBehaviour::OnEnabled();
  gasoline = HashedFloat::Get(StoreKey(), defaultValue);
  wasPlayerIn_ = enterExit && enterExit->isPlayerIn;
}

void Gasoline::OnDisabled() {
  MobileBehaviour::OnDisabled();
  Save();
  if (car && !car->EngineRunning()) {
    car->StartEngine();
  }
  engineRunning = true;
}

void Gasoline::OnLateFrame() {
  if (car && car->canControl) {
    if (car->EngineRunning()) {
      // At the default useSpeed a full tank takes 0.99 / 0.0001 = 9900 seconds to fall to the
      // threshold.
      gasoline = std::clamp(gasoline - engine::Time::DeltaTime() * useSpeed, 0.0f, 1.0f);
      onGasolineUpdate.Invoke(gasoline);
    }
    RefreshEngineState();
  }
  const bool playerIn = enterExit && enterExit->isPlayerIn;
  // Saves once, on the frame the player is first seen outside.
  if (wasPlayerIn_ && !playerIn) {
    Save();
  }
  wasPlayerIn_ = playerIn;
}

}  // namespace game
