/*
 * Visits a canvas's subtree parent first. Group state is passed down by value, while masks live on
 * one shared stack that each masking object pushes before its children and pops after them.
 */
#include "engine/ui/CanvasWalker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void WalkObject(SceneObject& object, const Canvas& root, CanvasGroup::State outer,
                std::vector<UiMaskEntry>& masks, const std::function<void(const UiNode&)>& visit) {
  if (!object.ActiveInHierarchy()) {
    return;
  }
  auto* rect = object.GetComponent<RectTransform>();
  // Without a rect the whole subtree is skipped, even children that have one.
  if (!rect) {
    return;
  }
  if (auto* canvas = object.GetComponent<Canvas>();
      canvas && canvas != &root && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
    return;
  }
  rect->Sync();
  CanvasGroup::State state = CanvasGroup::ApplyObject(outer, object);
  const Mask* mask = object.GetComponent<Mask>();
  bool masking = mask && mask->IsActiveAndEnabled();
  UiMaskEntry own{rect, masking ? mask->shape : UiClipShape::RECT};
  // The node points at the shared stack and at a local mask entry, so a visitor must copy what it
  // wants to keep after the call.
  visit({&object, rect, state, &masks, masking ? &own : nullptr});
  if (masking) {
    masks.push_back(own);
  }
  for (Transform* child : object.transform.Children()) {
    WalkObject(child->Owner(), root, state, masks, visit);
  }
  if (masking) {
    masks.pop_back();
  }
}

}  // namespace

void CanvasWalker::Walk(Canvas& root, const std::function<void(const UiNode&)>& visit) {
  std::vector<UiMaskEntry> masks;
  // Groups above a nested root canvas still count.
  CanvasGroup::State outer;
  if (Transform* parent = root.OwnerTransform().Parent()) {
    outer = CanvasGroup::Effective(parent->Owner());
  }
  WalkObject(root.Owner(), root, outer, masks, visit);
}

bool CanvasWalker::InsideMasks(const std::vector<UiMaskEntry>& masks, Vector2 screenPoint) {
  for (const UiMaskEntry& mask : masks) {
    std::optional<Vector2> local = mask.rect->ScreenPointToLocalPoint(screenPoint);
    if (!local) {
      return false;
    }
    Rect r = mask.rect->GetRect();
    if (!r.Contains(*local)) {
      return false;
    }
    // The offset from the centre is measured in radii. In a 200x100 rect a point 60 right and 30
    // up gives 0.36 + 0.36 = 0.72, inside; a corner gives 2, outside.
    if (mask.shape == UiClipShape::ELLIPSE) {
      Vector2 c = r.Center();
      float rx = r.width * 0.5f, ry = r.height * 0.5f;
      float dx = (local->x - c.x) / rx, dy = (local->y - c.y) / ry;
      if (rx <= 0 || ry <= 0 || dx * dx + dy * dy > 1) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
