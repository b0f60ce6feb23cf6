// Pointer events and the interfaces of the components that take them. The UI routes each
// pointer (touch, mouse, test, emulated control) to the top-most element under it; each kind of
// event goes to the first object, from that element up through its parents, that has an
// enabled component with the matching interface. Positions and deltas are screen pixels.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  // Movement since the pointer's previous event.
  Vector2 delta;
  Vector2 pressPosition;
  // Wheel notches, for scroll events.
  Vector2 scrollDelta;
  // The top-most element under the pointer now (null over no UI).
  Ref<SceneObject> hovered;
  // The object that took the press, and the one that takes the drag.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
  bool dragging = false;
  // Cleared by a potential-drag handler that wants the drag from the first movement.
  bool useDragThreshold = true;
  // False once a drag took the pointer away from the pressed object.
  bool eligibleForClick = false;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A click: the pointer went up over the object that took the press, with no drag in between
// that moved the pointer to another object.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that would take a drag.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
// The object under the pointer when a drag ends there.
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
