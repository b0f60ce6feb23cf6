// Forwards the pointer events an element receives to editor-bound events, so a builder can send
// a drag on a touch surface to a component operation (a HUD's OnDrag) without code. Having it
// makes the element take those events (and so block them for elements above in the hierarchy).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerEvents final : public Component,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public PointerDownHandler,
                            public PointerUpHandler,
                            public PointerClickHandler,
                            public BeginDragHandler,
                            public DragHandler,
                            public EndDragHandler,
                            public DropHandler,
                            public ScrollHandler {
 public:
  CITYDRIVE_COMPONENT(PointerEvents)

  using PointerEvent = Event<const PointerEventData&>;
  PointerEvent onPointerEnter;
  PointerEvent onPointerExit;
  PointerEvent onPointerDown;
  PointerEvent onPointerUp;
  PointerEvent onPointerClick;
  PointerEvent onBeginDrag;
  PointerEvent onDrag;
  PointerEvent onEndDrag;
  PointerEvent onDrop;
  PointerEvent onScroll;

  void OnPointerEnter(PointerEventData& d) override { onPointerEnter.Invoke(d); }
  void OnPointerExit(PointerEventData& d) override { onPointerExit.Invoke(d); }
  void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
  void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
  void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
  void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
  void OnDrop(PointerEventData& d) override { onDrop.Invoke(d); }
  void OnScroll(PointerEventData& d) override { onScroll.Invoke(d); }
};

}  // namespace engine
