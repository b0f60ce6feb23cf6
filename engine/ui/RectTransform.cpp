/*
 * Keeps two records of an element's place in agreement: the anchored position in its layout and
 * the local position in its Transform. SyncIn settles which one wins by comparing the Transform
 * with the position it last wrote, and the setters go through Change, which syncs, edits the
 * layout and then pushes the result down the subtree. Sizes are worked out from the parent chain
 * on demand and not stored. World and screen queries sync first, because they read the Transform.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Looks at the direct parent only: a plain object between two elements makes the lower one a root,
// with an empty parent rect.
RectTransform* RectTransform::ParentRect() const {
  Transform* parent = OwnerTransform().Parent();
  return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
  RectTransform* parent = ParentRect();
  return parent ? parent->GetRect() : Rect{};
}

// Does not sync, since it uses only the layout and the parent's size. Each call climbs the whole
// chain of parent rects.
Rect RectTransform::GetRect() const {
  return layout_.LocalRect(ParentRectOrEmpty().Size());
}

void RectTransform::Sync() {
  SyncIn(ParentRectOrEmpty());
}

void RectTransform::SyncIn(const Rect& parentRect) {
  Transform& transform = OwnerTransform();
  Vector3 local = transform.LocalPosition();
  // A difference from lastLocal_ means someone else wrote the Transform, so the layout is refitted
  // to it: with local (130, 70) and anchor reference (100, 50) the anchored position becomes (30,
  // 20). Without a difference the layout wins, and a resized parent moves the element.
  if (!synced_ || local != lastLocal_) {
    // Code moved the element (or it is new): the anchored position follows the move.
    layout_.anchoredPosition = Vector2{local.x, local.y} - layout_.AnchorReference(parentRect);
  }
  Vector2 at = layout_.PivotInParent(parentRect);
  // The layout has no depth, so z passes through from the Transform unchanged.
  Vector3 wanted{at.x, at.y, local.z};
  if (wanted != local) {
    transform.SetLocalPosition(wanted);
  }
  // Must record the position just written, or the next sync would take this write for an outside
  // move.
  lastLocal_ = wanted;
  synced_ = true;
}

void RectTransform::SyncSubtree() {
  SyncSubtreeIn(ParentRectOrEmpty());
}

void RectTransform::SyncSubtreeIn(const Rect& parentRect) {
  SyncIn(parentRect);
  const Rect own = layout_.LocalRect(parentRect.Size());
  // The walk stops at a child without a RectTransform, and elements below it are not reached.
  for (Transform* child : OwnerTransform().Children()) {
    if (auto* rect = child->Owner().GetComponent<RectTransform>()) {
      rect->SyncSubtreeIn(own);
    }
  }
}

const RectLayout& RectTransform::Layout() {
  Sync();
  return layout_;
}

template <class F>
void RectTransform::Change(F&& change) {
  // Folds a pending Transform move into the anchored position before the edit; otherwise resetting
  // lastLocal_ below would hide that move and the layout would undo it.
  Sync();
  change(layout_);
  synced_ = true;
  lastLocal_ = OwnerTransform().LocalPosition();
  // Children follow a changed size at once, so their transforms never lag a frame behind.
  SyncSubtree();
}

void RectTransform::SetLayout(const RectLayout& layout) {
  Change([&](RectLayout& l) { l = layout; });
}
void RectTransform::SetAnchorMin(Vector2 v) {
  Change([&](RectLayout& l) { l.anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Change([&](RectLayout& l) { l.anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Change([&](RectLayout& l) {
    l.anchorMin = min;
    l.anchorMax = max;
  });
}
void RectTransform::SetPivot(Vector2 v) {
  Change([&](RectLayout& l) { l.pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Change([&](RectLayout& l) { l.sizeDelta = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Change([&](RectLayout& l) { l.anchoredPosition = v; });
}
void RectTransform::SetOffsetMin(Vector2 v) {
  Change([&](RectLayout& l) { l.SetOffsetMin(v); });
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Change([&](RectLayout& l) { l.SetOffsetMax(v); });
}
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Vector2 parentSize = ParentRectOrEmpty().Size();
  Change([&](RectLayout& l) { l.SetSizeWithCurrentAnchors(axis, size, parentSize); });
}
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  Change([&](RectLayout& l) { l.SetInsetAndSizeFromParentEdge(edge, inset, size); });
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
  Sync();
  Rect r = GetRect();
  const Transform& t = OwnerTransform();
  return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
          t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

namespace {

// Where the line through `origin` along `direction` meets the element's plane, in own space.
std::optional<Vector2> LineToLocal(const Transform& t, Vector3 origin, Vector3 direction) {
  Vector3 normal = t.Forward();
  // The direction need not be unit length, as its length cancels out. With normal (0, 0, 1),
  // direction (0, 0, 2), origin z 0 and the element at z 6, facing is 2, along is 3 and the hit
  // lies at z 6. A negative along is accepted too, which lets screen points meet elements at
  // negative z.
  float facing = Vector3::Dot(direction, normal);
  if (std::fabs(facing) < 1e-6f) {
    return std::nullopt;
  }
  float along = Vector3::Dot(t.Position() - origin, normal) / facing;
  Vector3 local = t.InverseTransformPoint(origin + direction * along);
  return Vector2{local.x, local.y};
}

}  // namespace

std::optional<Vector2> RectTransform::RayToLocalPoint(const Ray& ray) {
  Sync();
  return LineToLocal(OwnerTransform(), ray.origin, ray.direction);
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) {
  Sync();
  // Overlay elements may sit at any depth; the line through the pixel meets them all.
  return LineToLocal(OwnerTransform(), {screenPoint.x, screenPoint.y, 0}, Vector3::Forward());
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
  std::optional<Vector2> local = ScreenPointToLocalPoint(screenPoint);
  return local && GetRect().Contains(*local);
}

}  // namespace engine
