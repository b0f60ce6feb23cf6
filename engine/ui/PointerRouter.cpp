/*
 * Turns raw pointer samples into enter, exit, press, drag, click, drop and scroll calls on UI
 * components. Route updates the state kept per pointer id, raycasts for the top element, then
 * passes both through UpdateHover, Press, ProcessDrag and Release according to the action. Those
 * steps share one PointerEventData, which handlers receive by reference and can change, so the
 * order in which its fields are set and cleared matters.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void PointerRouter::Route(const PointerSample& sample) {
  Pointer& pointer = pointers_[sample.pointerId];
  PointerEventData& d = pointer.data;
  d.pointerId = sample.pointerId;
  // A cancel keeps the last known position, so its delta is zero, and it hits nothing. A pointer's
  // first sample has no delta either, as there is no earlier position to measure from.
  Vector2 position = sample.action == PointerAction::CANCEL ? d.position : sample.position;
  d.delta = pointer.placed ? position - d.position : Vector2{};
  d.position = position;
  pointer.placed = true;
  SceneObject* hit = sample.action == PointerAction::CANCEL ? nullptr : ui_.RaycastTop(position);
  d.hovered = hit;

  bool isMouse = sample.pointerId == InputSystem::MOUSE_TOUCH_ID;
  switch (sample.action) {
    case PointerAction::HOVER:
      UpdateHover(pointer, hit);
      break;
    case PointerAction::DOWN:
      // A second DOWN without an UP first closes the old press as not completed: up and end-drag
      // are sent, but no click or drop.
      if (pointer.pressed) {
        Release(pointer, nullptr, false);
      }
      d.delta = {};
      UpdateHover(pointer, hit);
      Press(pointer, hit);
      break;
    case PointerAction::MOVE:
      UpdateHover(pointer, hit);
      if (pointer.pressed) {
        ProcessDrag(pointer);
      }
      break;
    case PointerAction::UP:
    case PointerAction::CANCEL:
      if (pointer.pressed) {
        if (sample.action == PointerAction::UP) {
          // The lift may itself carry movement, so a drag can begin or advance here before it is
          // ended.
          ProcessDrag(pointer);
        }
        Release(pointer, hit, sample.action == PointerAction::UP);
      }
      if (isMouse && sample.action == PointerAction::UP) {
        UpdateHover(pointer, hit);
      } else {
        // A lifted finger hovers nothing; its id may come back as another finger.
        UpdateHover(pointer, nullptr);
        pointers_.erase(sample.pointerId);
      }
      break;
  }
}

void PointerRouter::RouteScroll(int pointerId, Vector2 position, Vector2 notches) {
  SceneObject* hit = ui_.RaycastTop(position);
  // Creates the entry if this pointer was not seen before. The hovered object is left as it was,
  // so scrolling alone does not change IsOverUi.
  Pointer& pointer = pointers_[pointerId];
  pointer.data.pointerId = pointerId;
  pointer.data.position = position;
  pointer.data.scrollDelta = notches;
  SceneObject* target = FindHandler<ScrollHandler>(hit);
  ExecuteOn<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(pointer.data); });
  // Reset so that later events of this pointer carry no stale wheel movement.
  pointer.data.scrollDelta = {};
}

bool PointerRouter::IsOverUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.hovered;
}

void PointerRouter::UpdateHover(Pointer& pointer, SceneObject* hit) {
  std::vector<Ref<SceneObject>> chain;
  for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->Parent()) {
    chain.emplace_back(&t->Owner());
  }
  auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  std::vector<Ref<SceneObject>> old = std::move(pointer.entered);
  // Stored before any handler runs. Only the difference between the chains is reported: going from
  // button A to button B in the same panel sends exit to A and enter to B, and nothing to the
  // panel.
  pointer.entered = chain;
  for (const Ref<SceneObject>& o : old) {
    if (o && !contains(chain, o)) {
      ExecuteOn<PointerExitHandler>(o.Get(),
                                    [&](PointerExitHandler& h) { h.OnPointerExit(pointer.data); });
    }
  }
  for (const Ref<SceneObject>& o : chain) {
    if (o && !contains(old, o)) {
      ExecuteOn<PointerEnterHandler>(
          o.Get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer.data); });
    }
  }
}

void PointerRouter::Press(Pointer& pointer, SceneObject* hit) {
  PointerEventData& d = pointer.data;
  d.pressPosition = d.position;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  d.scrollDelta = {};
  pointer.pressed = true;

  // A press elsewhere ends the selection (a text field being edited) before anything reacts.
  SceneObject* selectable = FindHandler<Selectable>(hit);
  Selectable* selected = ui_.Selected();
  // Pressing the selected object itself keeps the selection, so a text field being edited stays in
  // edit.
  if (selected && (!selectable || &selected->Owner() != selectable)) {
    ui_.Select(nullptr);
  }

  SceneObject* press = FindHandler<PointerDownHandler>(hit);
  if (press) {
    ExecuteOn<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    // An object that only handles clicks still has to be recorded as pressed, or Release would
    // never click it.
    press = FindHandler<PointerClickHandler>(hit);
  }
  d.pointerPress = press;
  SceneObject* drag = FindHandler<DragHandler>(hit);
  d.pointerDrag = drag;
  // Comes after useDragThreshold is reset above, so a handler that clears it affects this press
  // alone.
  ExecuteOn<InitializePotentialDragHandler>(
      drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void PointerRouter::ProcessDrag(Pointer& pointer) {
  PointerEventData& d = pointer.data;
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) {
    return;
  }
  float threshold = d.useDragThreshold ? ui_.dragThresholdPixels : 0;
  // With a threshold of 10, a press at (100, 100) moved to (106, 100) is no drag yet; a next move
  // to (110, 100) begins one and sends OnDrag with delta (4, 0). The inequality keeps a still
  // pointer from dragging when the threshold is 0.
  if (!d.dragging && d.position != d.pressPosition &&
      Vector2::Distance(d.position, d.pressPosition) >= threshold) {
    d.dragging = true;
    ExecuteOn<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
  }
  if (!d.dragging) {
    return;
  }
  SceneObject* press = d.pointerPress.Get();
  if (press && press != drag) {
    // The drag belongs to another object, so the pressed one is let go now. Clearing pointerPress
    // keeps Release from sending it a second up. When both are the same object, a click can still
    // follow the drag.
    ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
  }
  if (d.delta != Vector2{}) {
    ExecuteOn<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(d); });
  }
}

void PointerRouter::Release(Pointer& pointer, SceneObject* hit, bool completed) {
  PointerEventData& d = pointer.data;
  SceneObject* press = d.pointerPress.Get();
  ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  // The click handler is looked up from the element under the release, so lifting over a different
  // child of the pressed object still clicks it.
  if (completed && press && d.eligibleForClick && FindHandler<PointerClickHandler>(hit) == press) {
    ExecuteOn<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging) {
    // The drop goes out before the end of the drag, while pointerDrag still names the dragged
    // object for the receiver.
    if (completed) {
      SceneObject* drop = FindHandler<DropHandler>(hit);
      ExecuteOn<DropHandler>(drop, [&](DropHandler& h) { h.OnDrop(d); });
    }
    ExecuteOn<EndDragHandler>(d.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
  pointer.pressed = false;
}

}  // namespace engine
