#include "game/interaction/CarCanvas.h"

#include "engine/core/Engine.h"
#include "game/core/GameController.h"
#include "game/core/GlobalEvents.h"

namespace game {

void CarCanvas::OnCreated() {
  gameController_ = engine::FindComponent<GameController>(true);
}

void CarCanvas::OnStart() {
  if (!camera) {
    camera = engine::FindComponent<kits::CarCamera>(true);
  }
}

GameController* CarCanvas::Controller() const {
  return dynamic_cast<GameController*>(gameController_.Get());
}

void CarCanvas::OnDrag(const engine::PointerEventData& data) {
  if (kits::CarCamera* rig = camera.Get()) {
    rig->OnDrag(data);
  }
}

void CarCanvas::OnExitCarButtonPressed() {
  GameController* controller = Controller();
  if (controller == nullptr || !controller->CurrentCar) {
    return;
  }
  EnterExitCar* seat = controller->CurrentCar->enterExit.Get();
  if (seat != nullptr && seat->isPlayerIn) {
    GlobalEvents::OnPlayerInCarStateChanged(false, seat);
  }
}

void CarCanvas::OnRightBlinkerEnabled(bool enabled) {
  if (GameController* c = Controller()) {
    c->OnRightBlinkerEnabled(enabled);
  }
}
void CarCanvas::OnLeftBlinkerEnabled(bool enabled) {
  if (GameController* c = Controller()) {
    c->OnLeftBlinkerEnabled(enabled);
  }
}
void CarCanvas::OnLightsEnabled(bool enabled) {
  if (GameController* c = Controller()) {
    c->OnLightsEnabled(enabled);
  }
}
void CarCanvas::OnEmergencyEnabled(bool enabled) {
  if (GameController* c = Controller()) {
    c->OnEmergencyEnabled(enabled);
  }
}
void CarCanvas::OnHornEnabled(bool enabled) {
  if (GameController* c = Controller()) {
    c->OnHornEnabled(enabled);
  }
}

}  // namespace game
