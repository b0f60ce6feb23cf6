// A touch control's anchor in the world, bound to the interactive object a tap acts on. This is
// the core the interactive objects rely on: the attachment, the visibility flag and the
// visibility hook that shows or hides the control; the scanner and canvas drive the rest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class InteractiveObject;

class InteractiveThumb : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveThumb)

  // The control to create; null means the canvas's default.
  engine::Ref<engine::SceneObject> controlTemplate;
  bool ignoreCanvasAlpha = false;
  engine::Ref<InteractiveObject> attachedObject;
  // The control made for this thumb while it is shown.
  engine::Ref<engine::SceneObject> thumbObject;
  float colliderRadius = 0.1f;

  // Whether the control may be shown; true when created.
  bool IsVisible() const { return isVisible_; }
  void SetIsVisible(bool visible) { isVisible_ = visible; }
  // IsVisible = visible, then the visibility hook.
  void SetVisible(bool visible);

  // What a tap does: interact with the attached object.
  virtual void OnInteract();
  // Activates the control exactly when `visible` (when there is a control).
  virtual void OnVisibleStateChanged(bool visible);

 protected:
  void OnCreated() override;

 private:
  bool isVisible_ = true;
};

}  // namespace game

// Each holds a Ref to the other: including both makes both complete wherever either is used.
#include "game/interaction/InteractiveObject.h"
