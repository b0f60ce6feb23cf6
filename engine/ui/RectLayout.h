// The layout of one UI rectangle inside its parent's rectangle: anchors (fractions of the
// parent's rect that the edges follow), a pivot (the fraction of the own rect that sits at the
// anchored position and that scale and rotation turn about), a size delta and an anchored
// position (both in parent units). Pure math: no scene object involved.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class RectAxis { HORIZONTAL, VERTICAL };
enum class RectEdge { LEFT, RIGHT, BOTTOM, TOP };

struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // The size minus the part the anchors span: equals the size when both anchors meet.
  Vector2 sizeDelta{100, 100};
  // The pivot's offset from the anchor reference point (the anchors' span at the pivot fraction).
  Vector2 anchoredPosition;

  // Size inside a parent rect of `parentSize`.
  Vector2 Size(Vector2 parentSize) const;
  // The rect in its own space: the pivot at the origin.
  Rect LocalRect(Vector2 parentSize) const;
  // Where, in the parent's space, anchoredPosition is measured from.
  Vector2 AnchorReference(const Rect& parentRect) const;
  // The pivot's position in the parent's space.
  Vector2 PivotInParent(const Rect& parentRect) const {
    return AnchorReference(parentRect) + anchoredPosition;
  }
  // The rect in the parent's space (no scale or rotation applied).
  Rect RectInParent(const Rect& parentRect) const;

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // Gives the rect this size on one axis, keeping anchors and pivot position.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size, Vector2 parentSize);
  // Anchors the rect to one parent edge, `inset` in from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // Anchors spanning the whole parent with no offsets.
  static RectLayout Stretch();

  bool operator==(const RectLayout&) const = default;
};

}  // namespace engine
