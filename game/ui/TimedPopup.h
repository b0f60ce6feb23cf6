// A panel that runs by itself each time its object becomes active: it fades in over fadeInTime,
// stays durationSeconds, fades out over fadeOutTime and then calls OnPopupHide (which
// deactivates the object). Fades step by the physics-step length on physics steps; disabling
// stops the run, and the next enabling starts it from the top.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class TimedPopup : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TimedPopup)

  float durationSeconds = 60;
  float fadeInTime = 1;
  float fadeOutTime = 1;
  float timer = 0;
  engine::Ref<engine::CanvasGroup> group;

 protected:
  void OnEnabled() override;
  // When a run begins.
  virtual void OnPopupShow() {}
  // When a run ends: deactivates the popup's object.
  virtual void OnPopupHide();
  void StartRun();

 private:
  engine::Routine Run();
  void SetOpacity(float alpha);
};

}  // namespace game
