/*
 * Looks up its car and horn at creation and answers a tap with a sound and an event.
 */
#include "game/interaction/HornThumb.h"

#include "game/core/GlobalEvents.h"

namespace game {

void HornThumb::OnCreated() {
  InteractiveButtonThumb::OnCreated();
  car = Owner().GetComponentInParent<kits::CarController>(true);
  horn = car ? car->Owner().GetComponentInChildren<Horn>(true) : nullptr;
}

void HornThumb::OnInteract() {
  InteractiveButtonThumb::OnInteract();
  if (horn) {
    horn->PlayOnShot();
  }
  // Reported even when no horn was found.
  GlobalEvents::OnCarHorn(car.Get());
}

}  // namespace game
