/*
 * Switches the tag's canvas on and off with the component; a tag without a canvas is left alone.
 */
#include "game/online/ProfileHolder.h"

namespace game {

void ProfileHolder::OnEnabled() {
  if (billboardCanvas) {
    billboardCanvas->SetActive(true);
  }
}

void ProfileHolder::OnDisabled() {
  if (billboardCanvas) {
    billboardCanvas->SetActive(false);
  }
}

}  // namespace game
