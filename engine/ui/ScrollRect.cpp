/*
 * Scrolls by changing the content's anchored position, while all limits are worked out in the
 * viewport's own space. GetBounds supplies both rects; ClampOffset and the normalized position are
 * derived from them, and MoveContent carries a viewport offset over to the content. A drag records
 * its start, places the content from that start on each move and builds up a velocity. Once the
 * drag ends, the late frame step spends that velocity as a glide. Wheel, drag, glide and
 * normalized setters report through the same change event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) {
    return v;
  }
  return Owner().GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& contentBounds, Bounds& viewBounds) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!view || !c) {
    return false;
  }
  Rect v = view->GetRect();
  viewBounds = {v.Position(), v.Position() + v.Size()};
  // Starts inverted so that the first corner sets both ends. Taking all four corners gives an
  // upright box even if the content is rotated or scaled relative to the viewport.
  Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  for (const Vector3& corner : c->WorldCorners()) {
    Vector3 local = view->OwnerTransform().InverseTransformPoint(corner);
    min = {std::min(min.x, local.x), std::min(min.y, local.y)};
    max = {std::max(max.x, local.x), std::max(max.y, local.y)};
  }
  Vector2 pivot = c->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float* lo = axis == 0 ? &min.x : &min.y;
    float* hi = axis == 0 ? &max.x : &max.y;
    // Content smaller than the view is treated as if it filled it, with the slack shared out by
    // the content's pivot. For a view 100 high and content 60 high with pivot 1, all 40 go below,
    // so the clamp holds the content at the top.
    float excess = (axis == 0 ? v.width : v.height) - (*hi - *lo);
    if (excess > 0) {
      float p = axis == 0 ? pivot.x : pivot.y;
      *lo -= excess * p;
      *hi += excess * (1 - p);
    }
  }
  contentBounds = {min, max};
  return true;
}

Vector2 ScrollRect::NormalizedPosition() {
  Bounds cb, vb;
  if (!GetBounds(cb, vb)) {
    return {};
  }
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float cMin = axis == 0 ? cb.min.x : cb.min.y;
    float cSize = axis == 0 ? cb.max.x - cb.min.x : cb.max.y - cb.min.y;
    float vMin = axis == 0 ? vb.min.x : vb.min.y;
    float vSize = axis == 0 ? vb.max.x - vb.min.x : vb.max.y - vb.min.y;
    // Content that fits has no scroll range to divide by, so it reports one end or the other.
    // Otherwise, a view of 0..100 over content of -150..250 gives 150 / 300 = 0.5.
    float value =
        cSize <= vSize + 1e-4f ? (vMin > cMin ? 1.0f : 0.0f) : (vMin - cMin) / (cSize - vSize);
    (axis == 0 ? out.x : out.y) = value;
  }
  return out;
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
  Bounds cb, vb;
  if (!GetBounds(cb, vb)) {
    return;
  }
  float cMin = axis == 0 ? cb.min.x : cb.min.y;
  float cSize = axis == 0 ? cb.max.x - cb.min.x : cb.max.y - cb.min.y;
  float vMin = axis == 0 ? vb.min.x : vb.min.y;
  float vSize = axis == 0 ? vb.max.x - vb.min.x : vb.max.y - vb.min.y;
  // The inverse of NormalizedPosition: value 0.5 with content size 400 and view 0..100 wants the
  // content's low edge at 0 - 0.5 * 300 = -150. Content that fits has no range, so any value just
  // aligns it with the view.
  float wantedMin = vMin - value * (cSize - vSize);
  Vector2 delta;
  (axis == 0 ? delta.x : delta.y) = wantedMin - cMin;
  if (std::fabs(wantedMin - cMin) > 1e-5f) {
    MoveContent(delta);
    Notify();
  }
}

// Each axis reads fresh bounds and notifies by itself, so one call can raise the event twice, the
// first time with only x applied.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetAxisNormalized(0, position.x);
  SetAxisNormalized(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetAxisNormalized(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetAxisNormalized(1, y);
}

void ScrollRect::MoveContent(Vector2 viewportDelta) {
  RectTransform* c = content.Get();
  RectTransform* view = View();
  if (!c || !view) {
    return;
  }
  // The anchored position is in the units of the content's parent, which may be scaled or turned
  // differently from the viewport, so the offset goes through world space.
  Vector3 world = view->OwnerTransform().TransformVector({viewportDelta.x, viewportDelta.y, 0});
  Transform* parent = c->OwnerTransform().Parent();
  Vector3 local = parent ? parent->InverseTransformVector(world) : world;
  c->SetAnchoredPosition(c->AnchoredPosition() + Vector2{local.x, local.y});
}

Vector2 ScrollRect::ClampOffset() {
  Bounds cb, vb;
  if (movementType == ScrollMovement::UNRESTRICTED || !GetBounds(cb, vb)) {
    return {};
  }
  Vector2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
      continue;
    }
    float cMin = axis == 0 ? cb.min.x : cb.min.y, cMax = axis == 0 ? cb.max.x : cb.max.y;
    float vMin = axis == 0 ? vb.min.x : vb.min.y, vMax = axis == 0 ? vb.max.x : vb.max.y;
    float o = 0;
    // The grown content is at least as large as the view, so a gap can open on one side at a time.
    // In a view of 0..100, content at 20..220 yields -20 and content at -130..70 yields +30.
    if (cMin > vMin) {
      o = vMin - cMin;
    } else if (cMax < vMax) {
      o = vMax - cMax;
    }
    (axis == 0 ? offset.x : offset.y) = o;
  }
  return offset;
}

void ScrollRect::Notify() {
  onValueChanged.Invoke(NormalizedPosition());
}

// Ends a running glide and lets the next drag's smoothed velocity start from zero.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!view || !c) {
    return;
  }
  // Measured from the press, so the threshold's pixels are not lost.
  std::optional<Vector2> start = view->ScreenPointToLocalPoint(data.pressPosition);
  if (!start) {
    return;
  }
  pointerStart_ = *start;
  contentStart_ = c->AnchoredPosition();
  lastContent_ = contentStart_;
  // Set only once the start values are known; OnDrag ignores events until then.
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!dragging_ || !view || !c) {
    return;
  }
  std::optional<Vector2> now = view->ScreenPointToLocalPoint(data.position);
  if (!now) {
    return;
  }
  // Movement is the total since the press, not a step since the last event, so clamping loses
  // nothing. If the pointer goes 100 past the press but the content can move only 30, the content
  // stays there until the pointer comes back to within 30.
  Vector2 moved = *now - pointerStart_;
  if (!horizontal) {
    moved.x = 0;
  }
  if (!vertical) {
    moved.y = 0;
  }
  // Back to the drag's start, then by the pointer's whole movement since the press.
  Vector2 back = contentStart_ - c->AnchoredPosition();
  c->SetAnchoredPosition(c->AnchoredPosition() + back);
  MoveContent(moved);
  MoveContent(ClampOffset());
  float dt = Time::UnscaledDeltaTime();
  if (dt > 0) {
    // Measured after clamping, so pushing against an end lets the speed fade. The blend weight
    // grows with the frame time: 0.02 s takes 20% of the new speed, and 0.1 s or more takes all of
    // it.
    Vector2 v = (c->AnchoredPosition() - lastContent_) / dt;
    velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
  }
  lastContent_ = c->AnchoredPosition();
  Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // The velocity is kept on purpose: OnLateFrame starts the glide from it.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  Vector2 delta = data.scrollDelta * scrollSensitivity;
  // Lets an ordinary wheel scroll a view that is horizontal only. One notch of +1 at sensitivity
  // 20 makes delta.x -20, so the content moves 20 to the right and shows what lies to the left.
  if (!vertical && horizontal && delta.x == 0) {
    delta.x = -delta.y;
  }
  // Turning the wheel away shows what is above: the content moves down.
  Vector2 move{horizontal ? -delta.x : 0, vertical ? -delta.y : 0};
  velocity_ = {};
  MoveContent(move);
  MoveContent(ClampOffset());
  Notify();
}

void ScrollRect::OnLateFrame() {
  if (dragging_ || !inertia || velocity_ == Vector2{} || !content) {
    return;
  }
  float dt = Time::UnscaledDeltaTime();
  // Raising the rate to the frame time makes the decay independent of frame rate: at 0.135, a
  // speed of 1000 drops to 135 after one second however it is divided. Below 1 unit per second the
  // glide ends, as the decay alone would not reach zero for a long time.
  velocity_ *= std::pow(decelerationRate, dt);
  if (velocity_.Length() < 1) {
    velocity_ = {};
    return;
  }
  RectTransform* c = content.Get();
  Vector2 before = c->AnchoredPosition();
  // Applied directly rather than through MoveContent, because the velocity was measured on the
  // anchored position itself.
  c->SetAnchoredPosition(before + velocity_ * dt);
  Vector2 offset = ClampOffset();
  if (offset != Vector2{}) {
    MoveContent(offset);
    // Reaching an end on one axis stops the glide on both.
    velocity_ = {};
  }
  Notify();
}

void ScrollRect::OnDisabled() {
  // Keeps a drag or glide from resuming when the component is enabled again.
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
