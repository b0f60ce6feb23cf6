#include "game/racing/RaceWaypoint.h"

#include "engine/physics/Collider.h"
#include "game/racing/RaceCar.h"

namespace game {

void RaceWaypoint::ShowFinish(bool finishFlag) {
  if (finish) {
    finish->SetActive(finishFlag);
  }
  if (arrow) {
    arrow->SetActive(!finishFlag);
  }
}

void RaceWaypoint::OnTriggerEnter(engine::Collider& other) {
  // A checkpoint switched off by an earlier contact of this step takes no more of them.
  if (!IsActiveAndEnabled()) {
    return;
  }
  const RaceCar* car = other.Owner().GetComponentInParent<RaceCar>(true);
  if (car && car->isPlayerCar) {
    onWaypointReached.Invoke();
  }
}

}  // namespace game
