// A control that raises onClick when tapped (or clicked, or pressed through an emulated touch)
// while interactable. Click() does the same from code, "as if tapped"; raising onClick
// directly skips the interactable check.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;

class Button : public Selectable, public PointerClickHandler {
 public:
  CITYDRIVE_COMPONENT(Button)

  Event<> onClick;

  // Raises onClick when interactable; returns whether it did.
  bool Click();
  // The target graphic as an image, or null.
  Image* GetImage() const;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
