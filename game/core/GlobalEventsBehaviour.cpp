/*
 * Lets authored scene events reach the static bus by wrapping its raises in instance methods; the
 * single in-car event is split into an enter and an exit method.
 */
#include "game/core/GlobalEventsBehaviour.h"

#include "game/core/GlobalEvents.h"

namespace game {

// Supplies the flag itself, so the authored event only has to pass the car.
void GlobalEventsBehaviour::OnPlayerEnterCar(EnterExitCar* car) {
  GlobalEvents::OnPlayerInCarStateChanged(true, car);
}
void GlobalEventsBehaviour::OnPlayerExitCar(EnterExitCar* car) {
  GlobalEvents::OnPlayerInCarStateChanged(false, car);
}
void GlobalEventsBehaviour::OnCarHorn(kits::CarController* car) {
  GlobalEvents::OnCarHorn(car);
}
void GlobalEventsBehaviour::SetInteractiveUIVisible(bool value) {
  GlobalEvents::SetInteractiveUIVisible(value);
}
void GlobalEventsBehaviour::OnRestartPressed() {
  GlobalEvents::OnRestartPressed();
}
void GlobalEventsBehaviour::SwitchScene(int scene) {
  GlobalEvents::OnIntentToSwitchScene(scene);
}

}  // namespace game
