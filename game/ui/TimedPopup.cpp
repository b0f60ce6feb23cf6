/*
 * Drives a panel's opacity with a coroutine that ends in an overridable hook. Enabling fetches the
 * opacity group before it starts the run, which sets the opacity to zero at once.
 */
#include "game/ui/TimedPopup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void TimedPopup::OnEnabled() {
  // Fetched from its own object first; a popup built without one gets one, so fades show.
  group = Owner().GetOrAddComponent<engine::CanvasGroup>();
  StartRun();
}

void TimedPopup::OnPopupHide() {
  Owner().SetActive(false);
}

void TimedPopup::StartRun() {
  StartRoutine(Run());
}

void TimedPopup::SetOpacity(float alpha) {
  if (group) {
    group->alpha = std::clamp(alpha, 0.0f, 1.0f);
  }
}

engine::Routine TimedPopup::Run() {
  const float step = engine::Time::FixedDeltaTime();
  SetOpacity(0);
  timer = 0;
  OnPopupShow();
  co_await engine::WaitFrame{};
  // With a step of 0.02 and a fade of 0.2 the last pass can reach 0.22 / 0.2, which SetOpacity
  // clamps to 1. A fade time of 0 still gets one pass, going straight to full opacity without a
  // division.
  while (timer <= fadeInTime) {
    timer += step;
    SetOpacity(fadeInTime > 0 ? timer / fadeInTime : 1.0f);
    co_await engine::WaitPhysicsStep{};
  }
  co_await engine::WaitSeconds{durationSeconds};
  timer = fadeOutTime;
  // The last pass takes timer below zero, and the clamp turns that into opacity 0.
  while (timer >= 0) {
    timer -= step;
    SetOpacity(fadeOutTime > 0 ? timer / fadeOutTime : 0.0f);
    co_await engine::WaitPhysicsStep{};
  }
  OnPopupHide();
}

}  // namespace game
