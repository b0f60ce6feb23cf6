/*
 * Turns anchors, pivot, size delta and anchored position into sizes and rects, and turns wanted
 * offsets or sizes back into those fields. Results are computed from the fields on each call, so
 * nothing is cached, and the parent's size or rect is passed in wherever the anchors' span
 * matters. The setters work by changing the size delta and anchored position; the parent-edge
 * setter also moves the anchors of its axis.
 */
#include "engine/ui/RectLayout.h"

namespace engine {

// Anchors 0.25 and 0.75 in a 400 wide parent with a size delta of 20 give a width of 200 + 20 =
// 220.
Vector2 RectLayout::Size(Vector2 parentSize) const {
  return Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
}

Rect RectLayout::LocalRect(Vector2 parentSize) const {
  Vector2 size = Size(parentSize);
  Vector2 min = -Vector2::Scale(pivot, size);
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectLayout::AnchorReference(const Rect& parentRect) const {
  Vector2 low = parentRect.Position() + Vector2::Scale(anchorMin, parentRect.Size());
  Vector2 high = parentRect.Position() + Vector2::Scale(anchorMax, parentRect.Size());
  return low + Vector2::Scale(high - low, pivot);
}

Rect RectLayout::RectInParent(const Rect& parentRect) const {
  Rect local = LocalRect(parentRect.Size());
  Vector2 at = PivotInParent(parentRect);
  return {local.x + at.x, local.y + at.y, local.width, local.height};
}

Vector2 RectLayout::OffsetMin() const {
  return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectLayout::OffsetMax() const {
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// The opposite corner must stay put, so the pivot takes a share of the change. With pivot 0.5,
// size delta 100 and position 0, moving this offset from -50 to -30 gives size delta 80 and
// position 10; the max offset is still 50.
void RectLayout::SetOffsetMin(Vector2 offset) {
  Vector2 change = offset - OffsetMin();
  sizeDelta -= change;
  anchoredPosition += Vector2::Scale(change, Vector2::One() - pivot);
}

void RectLayout::SetOffsetMax(Vector2 offset) {
  Vector2 change = offset - OffsetMax();
  sizeDelta += change;
  anchoredPosition += Vector2::Scale(change, pivot);
}

void RectLayout::SetSizeWithCurrentAnchors(RectAxis axis, float size, Vector2 parentSize) {
  if (axis == RectAxis::HORIZONTAL) {
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
  }
}

void RectLayout::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  bool horizontal = edge == RectEdge::LEFT || edge == RectEdge::RIGHT;
  bool fromMax = edge == RectEdge::RIGHT || edge == RectEdge::TOP;
  float anchor = fromMax ? 1.0f : 0.0f;
  float& aMin = horizontal ? anchorMin.x : anchorMin.y;
  float& aMax = horizontal ? anchorMax.x : anchorMax.y;
  float& delta = horizontal ? sizeDelta.x : sizeDelta.y;
  float& position = horizontal ? anchoredPosition.x : anchoredPosition.y;
  float p = horizontal ? pivot.x : pivot.y;
  // With both anchors on the edge they span nothing, so the size delta is the whole size. For
  // RIGHT with inset 10, size 100 and pivot 0.5, the position below is -10 - 50 = -60.
  aMin = anchor;
  aMax = anchor;
  delta = size;
  // The rect's near edge sits `inset` from the chosen parent edge.
  position = fromMax ? -inset - size * (1 - p) : inset + size * p;
}

RectLayout RectLayout::Stretch() {
  RectLayout layout;
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.sizeDelta = {0, 0};
  return layout;
}

}  // namespace engine
