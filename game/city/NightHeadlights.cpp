/*
 * Keeps a list of running cars already given the current lamp state, so each is set once and then
 * left to its driver. A lamp change empties the list and a timed check adds newcomers; both go
 * through SwitchNewlyRunning.
 */
#include "game/city/NightHeadlights.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "kits/vehicle/EnabledCars.h"

namespace game {

void NightHeadlights::OnEnabled() {
  if (!sun) {
    sun = engine::Ref<Sun>(Sun::Find());
  }
  if (Sun* s = sun.Get()) {
    s->onLightsStateChanged.AddListener(this, &NightHeadlights::OnLightsStateChanged);
    // Remembered separately because `sun` is public and may be changed; the listener must come off
    // the sun it was added to.
    listened_ = sun;
    night_ = s->IsLightsEnabled();
  }
}

void NightHeadlights::OnDisabled() {
  if (Sun* s = listened_.Get()) {
    s->onLightsStateChanged.RemoveListener(this, &NightHeadlights::OnLightsStateChanged);
  }
  listened_ = nullptr;
}

void NightHeadlights::OnLightsStateChanged(bool on) {
  night_ = on;
  // Forgetting every car makes the call below set all running ones again.
  switched_.clear();
  SwitchNewlyRunning();
}

void NightHeadlights::OnFrame() {
  sinceCheck_ += engine::Time::DeltaTime();
  if (sinceCheck_ >= CHECK_SECONDS) {
    sinceCheck_ = 0;
    SwitchNewlyRunning();
  }
}

void NightHeadlights::SwitchNewlyRunning() {
  // A car that stopped is switched again when it next runs.
  std::erase_if(switched_, [](const engine::Ref<kits::CarController>& car) {
    // Destroyed and inactive cars leave the list too, so a pooled car counts as new on its return.
    return !car || !car->EngineRunning() || !car->Owner().ActiveInHierarchy();
  });
  for (const engine::Ref<kits::CarController>& ref : kits::EnabledCars::Current().Cars()) {
    kits::CarController* car = ref.Get();
    if (!car || !car->EngineRunning() || !car->Owner().ActiveInHierarchy()) {
      continue;
    }
    bool known =
        std::any_of(switched_.begin(), switched_.end(),
                    [car](const engine::Ref<kits::CarController>& c) { return c.Get() == car; });
    if (!known) {
      car->lowBeamHeadLightsOn = night_;
      switched_.emplace_back(car);
    }
  }
}

}  // namespace game
