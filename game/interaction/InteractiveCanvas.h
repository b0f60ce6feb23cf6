// The screen overlay that carries the touch controls of shown thumbs. After all movement of a
// frame it puts each control over its thumb's place on screen (below the screen when the thumb
// is behind the camera), and it fades every control's opacity between MIN_ALPHA (the interactive
// UI hidden) and MAX_ALPHA on the bus event onInteractiveUIVisible and on a highlight. Controls
// of thumbs that are gone are destroyed.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/ScreenKeepOut.h"

namespace game {

class InteractiveThumb;

class InteractiveCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveCanvas)

  static constexpr float MIN_ALPHA = 0.01f;
  static constexpr float MAX_ALPHA = 0.8f;
  static constexpr float FADE_TIME = 0.5f;
  static constexpr float HIGHLIGHT_TIME = 7;

  // The control of a thumb without its own template.
  engine::Ref<engine::SceneObject> defaultTemplate;
  // Parent of the created controls.
  engine::Ref<engine::SceneObject> container;
  float interactiveUIAlpha = MIN_ALPHA;
  bool highlighted = false;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Camera> activeCamera;
  engine::Vector3 position;
  // The HUD controls the controls keep off (so none covers a HUD button).
  KeepOutAreas keepOut;
  std::vector<std::pair<engine::Ref<InteractiveThumb>, engine::Ref<engine::RectTransform>>> objects;

  InteractiveCanvas() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("defaultTemplate", &InteractiveCanvas::defaultTemplate);
    v("container", &InteractiveCanvas::container);
    v("interactiveUIAlpha", &InteractiveCanvas::interactiveUIAlpha);
    v("keepOut", &InteractiveCanvas::keepOut);
  }
  CITYDRIVE_COPY_BY_FIELDS(InteractiveCanvas, Component)

  bool IsThumbShown(const InteractiveThumb& thumb) const;
  // The thumb's control, made from `controlTemplate` (null: the default) under the container
  // when it has none; null (logged) when there is no template at all.
  engine::SceneObject* ShowInteractive(InteractiveThumb& thumb,
                                       engine::SceneObject* controlTemplate);
  // Destroys the thumb's control; false when it had none.
  bool DestroyInteractive(InteractiveThumb& thumb);
  // Fades the controls to MAX_ALPHA or MIN_ALPHA over FADE_TIME, cancelling a fade or highlight.
  void SetInteractiveUIVisible(bool visible);
  // Brings the controls to full opacity for HIGHLIGHT_TIME seconds (nothing while one runs).
  void HighlightInteractiveElements();
  // The camera the controls are projected with; null when the scene has none.
  engine::Camera* GetActiveCamera();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  void StopFades();
  void ApplyAlpha();
  engine::Routine Fade(float from, float to, float seconds);
  engine::Routine Highlight();
  void DropGoneThumbs();

  // This frame's areas a control keeps off: the HUD's, then the controls already placed.
  KeepOutAreas clearOf_;
};

}  // namespace game
