#include "game/interaction/InteractiveThumb.h"

#include "game/interaction/InteractiveObject.h"

namespace game {

void InteractiveThumb::SetVisible(bool visible) {
  isVisible_ = visible;
  OnVisibleStateChanged(visible);
}

void InteractiveThumb::OnInteract() {
  if (attachedObject) {
    attachedObject->Interact();
  }
}

void InteractiveThumb::OnVisibleStateChanged(bool visible) {
  if (thumbObject) {
    thumbObject->SetActive(visible);
  }
}

void InteractiveThumb::OnCreated() {
  isVisible_ = true;
  if (attachedObject) {
    attachedObject->AttachThumb(*this);
  }
}

}  // namespace game
