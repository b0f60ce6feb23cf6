/*
 * Reports the tank's level on each UI pass and pulses the low-fuel indicator on each frame, using
 * a timer that runs back and forth.
 */
#include "game/interaction/GasolineUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/GlobalEvents.h"

namespace game {

float GasolineUI::ShownLevel() const {
  const Gasoline* tank = gasoline_.Get();
  return tank != nullptr && tank->IsActiveAndEnabled() ? tank->gasoline : 1.0f;
}

void GasolineUI::RefuelByAdReward() {
  if (Gasoline* tank = gasoline_.Get()) {
    tank->gasoline += 0.2f;
  }
  GlobalEvents::OnWatchedRefuelReward();
}

void GasolineUI::OnCreated() {
  if (indicator) {
    // Each pulse is worked out from this scale, so the growth does not build up over frames.
    originalScale = indicator->OwnerTransform().LocalScale();
  }
}

void GasolineUI::OnFrame() {
  timer += forwardTimer ? engine::Time::DeltaTime() : -engine::Time::DeltaTime();
  if (timer < 0 || timer > 1) {
    // Turns the timer round at either end: 1.02 makes it count down, -0.01 makes it count up.
    forwardTimer = timer < 0;
  }
  const Gasoline* tank = gasoline_.Get();
  if (tank == nullptr || !indicator) {
    return;
  }
  engine::Vector3 scale = originalScale;
  if (tank->gasoline <= Gasoline::GASOLINE_TRESHOLD) {
    // With maxScale 1.2, a timer of 0.5 gives 1.1 times the authored scale.
    scale =
        originalScale + (originalScale * maxScale - originalScale) * std::clamp(timer, 0.0f, 1.0f);
  }
  indicator->OwnerTransform().SetLocalScale(scale);
}

void GasolineUI::OnUiPass() {
  onGasolineChanged.Invoke(ShownLevel());
}

}  // namespace game
