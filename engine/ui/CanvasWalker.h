// Walks the elements of one root canvas in draw order (depth-first, children in sibling order,
// each after its parent), skipping inactive objects, objects without a rect and canvases that
// draw on their own. For each element it gives the combined opacity group state and the masks
// that clip it. Drawing and pointer hits both walk this way, so they always agree.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class RectTransform;
class SceneObject;

struct UiMaskEntry {
  RectTransform* rect = nullptr;
  UiClipShape shape = UiClipShape::RECT;
};

struct UiNode {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  CanvasGroup::State group;
  // Masks above this element, outermost first.
  const std::vector<UiMaskEntry>* masks = nullptr;
  // The element's own mask, if it has one (it clips the children, not the element).
  const UiMaskEntry* ownMask = nullptr;
};

class CanvasWalker {
 public:
  static void Walk(Canvas& root, const std::function<void(const UiNode&)>& visit);
  // True when the screen point lies inside every mask (overlay canvases).
  static bool InsideMasks(const std::vector<UiMaskEntry>& masks, Vector2 screenPoint);
};

}  // namespace engine
