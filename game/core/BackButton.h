// The back key's target: placed beside a UI button, it registers while enabled. A back press
// clicks the button of the most recently enabled BackButton, as a tap would (so not while the
// button is not interactable), once per press however many back buttons are enabled; nothing
// happens while IsActive is off (the tutorial) or no back button is enabled.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/MobileBehaviour.h"

namespace game {

class BackButton final : public MobileBehaviour {
 public:
  CITYDRIVE_COMPONENT(BackButton)

  // The enabled back buttons in the order they were enabled; shared by every scene.
  static const std::vector<engine::Ref<BackButton>>& BackButtons() { return backButtons_; }
  static bool IsActive() { return isActive_; }
  static void SetIsActive(bool active) { isActive_ = active; }

  void OnBackPressed() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Buttons of an engine torn down without disabling them read as null; they are dropped.
  static void DropDestroyed();

  static inline std::vector<engine::Ref<BackButton>> backButtons_;
  static inline bool isActive_ = true;
};

}  // namespace game
