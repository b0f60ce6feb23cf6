// A scroll view: a viewport showing part of a larger content rect that pointers drag (and the
// wheel scrolls) along the enabled axes. CLAMPED keeps the viewport inside the content (content
// smaller than the viewport rests at its pivot side); with inertia the content glides on after
// a drag. The normalised position is 0..1 per axis: 0 shows the left / bottom end.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { UNRESTRICTED, CLAMPED };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  CITYDRIVE_COMPONENT(ScrollRect)

  Ref<RectTransform> content;
  // Null: the scroll view's own rect.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::CLAMPED;
  bool inertia = true;
  // Fraction of the speed left after one second of gliding.
  float decelerationRate = 0.135f;
  // Canvas units per wheel notch.
  float scrollSensitivity = 20;
  Event<Vector2> onValueChanged;

  Vector2 NormalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  RectTransform* View();
  // Content and view rects in the viewport's space; content grown to the view around its pivot.
  bool GetBounds(Bounds& contentBounds, Bounds& viewBounds);
  // Moves the content by a viewport-space offset.
  void MoveContent(Vector2 viewportDelta);
  // The offset that brings the content back inside the clamp (zero when unrestricted).
  Vector2 ClampOffset();
  void SetAxisNormalized(int axis, float value);
  void Notify();

  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastContent_;
  Vector2 velocity_;
  bool dragging_ = false;
};

}  // namespace engine
