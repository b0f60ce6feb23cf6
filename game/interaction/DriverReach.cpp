/*
 * Switches the scanner off above 4 km/h and on below 2; between them it stays as it was, so the
 * controls do not flicker.
 */
#include "game/interaction/DriverReach.h"

#include <cmath>

namespace game {

void DriverReach::OnFrame() {
  PlayerBehaviour* reach = scanner.Get();
  const kits::CarCamera* rig = camera.Get();
  if (!reach) {
    return;
  }
  const kits::CarController* car = rig ? rig->playerCar.Get() : nullptr;
  // Reversing counts like driving forwards; no car counts as standing.
  const float speed = car ? std::fabs(car->Speed()) : 0;
  if (reach->Enabled() && speed > MOVING_SPEED) {
    reach->SetEnabled(false);  // hides every control it showed
  } else if (!reach->Enabled() && speed < STANDING_SPEED) {
    reach->SetEnabled(true);
  }
}

}  // namespace game
