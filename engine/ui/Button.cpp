/*
 * Sends pointer taps and calls from code through one interactable check before raising onClick.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Image.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) {
    return false;
  }
  onClick.Invoke();
  return true;
}

Image* Button::GetImage() const {
  return dynamic_cast<Image*>(TargetGraphic());
}

void Button::OnPointerClick(PointerEventData&) {
  Click();
}

}  // namespace engine
