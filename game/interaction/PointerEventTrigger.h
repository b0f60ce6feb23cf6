// Passes the pointer events an element receives on as authored events: a press, a release and
// each drag movement, so a HUD binds a drag surface to a look or orbit input, and a hold button
// (the horn) to "on while pressed".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class PointerEventTrigger final : public engine::Component,
                                  public engine::PointerDownHandler,
                                  public engine::PointerUpHandler,
                                  public engine::InitializePotentialDragHandler,
                                  public engine::DragHandler {
 public:
  CITYDRIVE_COMPONENT(PointerEventTrigger)

  engine::Event<> onDown;
  engine::Event<> onUp;
  engine::Event<const engine::PointerEventData&> onDrag;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  // A drag surface takes the drag from the first movement.
  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
};

}  // namespace game
