// A touch control's anchor in the world: a small object with a trigger sphere that the scanner
// finds. Shown, it asks the scene's interaction canvas for a control made from its template and
// keeps the control's look, visibility and opacity in step; hidden, the control is destroyed. A
// tap ends in OnInteract, which acts on the attached object. IsVisible survives hiding and
// showing and decides whether a newly made control is active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

class InteractiveObject;
class InteractiveCanvas;

class InteractiveThumb : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveThumb)

  // The trigger radius of a thumb placed without a sphere collider.
  static constexpr float DEFAULT_COLLIDER_RADIUS = 0.1f;

  // The control to create; null means the canvas's default.
  engine::Ref<engine::SceneObject> controlTemplate;
  // Keeps the control's own opacity through canvas fades.
  bool ignoreCanvasAlpha = false;
  engine::Ref<InteractiveObject> attachedObject;
  // The scene's canvas, found at each Show.
  engine::Ref<InteractiveCanvas> canvas;
  // The control made for this thumb while it is shown.
  engine::Ref<engine::SceneObject> thumbObject;
  float colliderRadius = DEFAULT_COLLIDER_RADIUS;

  InteractiveThumb() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("controlTemplate", &InteractiveThumb::controlTemplate);
    v("ignoreCanvasAlpha", &InteractiveThumb::ignoreCanvasAlpha);
    v("attachedObject", &InteractiveThumb::attachedObject);
    v("colliderRadius", &InteractiveThumb::colliderRadius);
  }
  CITYDRIVE_COPY_BY_FIELDS(InteractiveThumb, Component)

  // Whether the control may be shown; true when created.
  bool IsVisible() const { return isVisible_; }
  void SetIsVisible(bool visible) { isVisible_ = visible; }
  // IsVisible = visible, then the visibility hook.
  void SetVisible(bool visible);
  // What the canvas projects.
  engine::Transform& SelfTransform() const { return OwnerTransform(); }

  // Called by the scanner. Show does nothing without a canvas or when already shown.
  void Show();
  void Hide();

  // What a tap does: interact with the attached object.
  virtual void OnInteract();
  // Activates the control exactly when `visible` (when there is a control).
  virtual void OnVisibleStateChanged(bool visible);
  // The control was just made; subclasses wire their button or toggle to it.
  virtual void OnThumbCreated(engine::SceneObject& control) {}
  virtual void OnThumbDestroyed() {}
  // The canvas's opacity for the control; subclasses scale their images by it.
  virtual void SetAlpha(float alpha) {}

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;

 private:
  // The scanner finds the thumb by this sphere, made one physics step after the start.
  engine::Routine AddTrigger();

  bool isVisible_ = true;
  bool started_ = false;
};

}  // namespace game
