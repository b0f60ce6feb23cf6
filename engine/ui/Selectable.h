// The base of controls (button, toggle, slider, drop-down, text field): an interactable flag,
// a target graphic tinted by the control's state (normal, highlighted under a hovering
// pointer, pressed, disabled) and selection, which a press on the control takes and a press
// elsewhere ends. A control is interactable when its flag is set, it is enabled and active,
// and no opacity group above it says otherwise; a non-interactable control still blocks hits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class InputSystem;

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  bool interactable = true;
  // Tinted by state; null means the graphic on the control's own object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  bool IsHighlighted() const { return hovered_; }
  bool IsSelected() const;
  Graphic* TargetGraphic() const;

  // Refreshes the state tint (and subclass visuals); the UI calls it every frame.
  virtual void UpdateVisualState();
  // Selection (see UiSystem::Select) and the per-frame call while selected.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnSelectedUpdate(InputSystem& input) {}

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
