/*
 * Passes drags and moves to the walker's input controller and offers the enter button beside a car
 * that can be entered. Entering itself is only announced, through the global event.
 */
#include "game/interaction/FPSCanvas.h"

#include "engine/core/Engine.h"
#include "game/core/GlobalEvents.h"

namespace game {

void FPSCanvas::OnCreated() {
  fpsInput = engine::FindComponent<FPSInputController>(true);
  // The scanner is expected on the same object as the input controller; without it no car is ever
  // offered.
  player = fpsInput ? fpsInput->Owner().GetComponent<PlayerBehaviour>() : nullptr;
}

void FPSCanvas::OnDrag(const engine::PointerEventData& data) {
  if (FPSInputController* input = fpsInput.Get()) {
    input->OnDrag(data);
  }
}

void FPSCanvas::OnMove(engine::Vector3 direction) {
  if (FPSInputController* input = fpsInput.Get()) {
    input->OnMove(direction);
  }
}

bool FPSCanvas::CanEnterNearCar() const {
  const PlayerBehaviour* scanner = player.Get();
  if (!scanner || !scanner->CarNear || !scanner->CarBehaviourNear) {
    return false;
  }
  return !scanner->CarNear->isPlayerIn &&
         scanner->CarBehaviourNear->IsCarPartOpened(CarPartType::DOOR_FL);
}

void FPSCanvas::OnEnterCarButtonPressed() {
  const PlayerBehaviour* scanner = player.Get();
  // The seat is checked again at the press, because the button reflects the last UI pass and the
  // nearby car may have changed since.
  if (scanner && scanner->CarNear && !scanner->CarNear->isPlayerIn) {
    GlobalEvents::OnPlayerInCarStateChanged(true, scanner->CarNear.Get());
  }
}

void FPSCanvas::OnUiPass() {
  engine::Button* button = carEnterButton.Get();
  if (!button) {
    return;
  }
  const bool offer = CanEnterNearCar();
  if (button->Owner().ActiveSelf() != offer) {
    button->Owner().SetActive(offer);
  }
}

}  // namespace game
