// The rectangle of a UI element: a RectLayout held against the parent element's rectangle, on
// top of the object's Transform (which keeps the local position, rotation and scale). The local
// position is the pivot's place in the parent, so code may move an element through the
// Transform (on a screen overlay canvas world x, y are screen pixels); the anchored position
// follows it. When a parent's rect changes size, children keep their anchored positions.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectLayout.h"

namespace engine {

class RectTransform final : public Component {
 public:
  CITYDRIVE_COMPONENT(RectTransform)

  const RectLayout& Layout();
  void SetLayout(const RectLayout& layout);

  Vector2 AnchorMin() { return Layout().anchorMin; }
  Vector2 AnchorMax() { return Layout().anchorMax; }
  Vector2 Pivot() { return Layout().pivot; }
  Vector2 SizeDelta() { return Layout().sizeDelta; }
  Vector2 AnchoredPosition() { return Layout().anchoredPosition; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps the anchored position, so the rect shifts around the new pivot.
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  Vector2 OffsetMin() { return Layout().OffsetMin(); }
  Vector2 OffsetMax() { return Layout().OffsetMax(); }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The rect in the element's own space: the pivot at the origin, before scale and rotation.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  float Width() const { return GetRect().width; }
  float Height() const { return GetRect().height; }

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> WorldCorners();
  // A local point of the own rect space from a world ray through the element's plane; nothing
  // when the ray runs along the plane. Used with a camera's ray for world-space canvases.
  std::optional<Vector2> RayToLocalPoint(const Ray& ray);
  // For screen overlay canvases, where world x, y are screen pixels: the own-space point under
  // a screen point (nothing when the element is seen edge-on), and whether it is inside.
  std::optional<Vector2> ScreenPointToLocalPoint(Vector2 screenPoint);
  bool ContainsScreenPoint(Vector2 screenPoint);

  // The parent element's rect component, or null at a UI root.
  RectTransform* ParentRect() const;
  // Brings the local position in line with the layout (see the banner). Every reader does it;
  // layout passes call it top-down.
  void Sync();
  // Sync for this element and every element below it.
  void SyncSubtree();

 private:
  template <class F>
  void Change(F&& change);
  Rect ParentRectOrEmpty() const;
  // Sync and SyncSubtree with the parent's rect already known: a pass down the tree works each
  // rect out once instead of again for every element below it.
  void SyncIn(const Rect& parentRect);
  void SyncSubtreeIn(const Rect& parentRect);

  RectLayout layout_;
  Vector3 lastLocal_;
  bool synced_ = false;
};

}  // namespace engine
