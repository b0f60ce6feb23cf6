// The show/hide contract of every panel: shown means the group's own object is active. Showing
// activates it and fades its opacity group in (and, with useScale, its scale from minScale);
// hiding fades out and then deactivates it. A fade always lasts fadeDuration, stepped by the
// physics-step length of game time, so it stands still while the game is paused. Without a
// fade, or under an inactive parent, both happen at once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class GUIGroup final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GUIGroup)
  // Run at the end of a fade.
  using Delegate = std::function<void()>;

  // Enabling the group fades it in as Show does.
  bool autoShow = false;
  bool fade = true;
  float fadeDuration = 0.1f;
  bool useScale = false;
  float minScale = 0;
  float maxScale = 1;
  engine::Ref<engine::CanvasGroup> group;

  GUIGroup();
  GUIGroup(const GUIGroup& other) = default;

  // `group`, else the opacity group of this object, added when it has none.
  engine::CanvasGroup& Group();
  bool IsShown() const;

  // Nothing when already shown; during a fade-out it fades back in from the current opacity.
  void Show();
  // Delayed call of Show by name after `delaySeconds` of game time; later calls do not cancel it.
  void Show(float delaySeconds);
  void Hide();
  void Hide(float delaySeconds);
  void SetVisible(bool visible);

 protected:
  void OnEnabled() override;

 private:
  void StartFadeIn(float from = 0);
  engine::Routine Fade(float from, float to, float fromScale, float toScale, Delegate onEnd);

  bool fadingOut_ = false;
};

}  // namespace game
