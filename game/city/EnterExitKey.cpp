/*
 * Turns one button into a request on the global bus and leaves the actual seating to whoever
 * handles the event. A press first asks the scene's GameController whether the player occupies its
 * current car, and only otherwise searches for a seat near the walker. Nothing is remembered
 * between presses.
 */
#include "game/city/EnterExitKey.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/city/GameController.h"
#include "game/core/GlobalEvents.h"

namespace game {

void EnterExitKey::OnCreated() {
  engine::InputActions& actions = engine::InputSystem::Current().Actions();
  // An action that already has a button keeps it; the defaults go in only when none is bound.
  if (actions.FindButton(ACTION) == nullptr) {
    actions.BindButton(ACTION, engine::KeyCode::G);
    actions.BindButton(ACTION, engine::PadButton::START);
  }
}

void EnterExitKey::OnFrame() {
  if (engine::Input::GetButtonDown(ACTION)) {
    Press();
  }
}

EnterExitCar* EnterExitKey::NearestSeat() const {
  GameController* controller = engine::FindComponent<GameController>();
  engine::SceneObject* walker =
      controller != nullptr && controller->player ? &controller->player->Owner() : nullptr;
  // A walker switched off, as while driving, finds no seat.
  if (walker == nullptr || !walker->ActiveInHierarchy()) {
    return nullptr;
  }
  EnterExitCar* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (EnterExitCar* seat : engine::FindComponents<EnterExitCar>()) {
    const float distance =
        engine::Vector3::Distance(seat->Owner().transform.Position(), walker->transform.Position());
    // With a reach of 4, a seat at exactly 4 counts; of two equally near seats the first scanned
    // wins.
    if (seat->opened && distance <= reach && distance < best) {
      best = distance;
      nearest = seat;
    }
  }
  return nearest;
}

void EnterExitKey::Press() {
  GameController* controller = engine::FindComponent<GameController>();
  if (controller == nullptr) {
    return;
  }
  const std::optional<CarManager::Car> car = controller->CurrentCar();
  EnterExitCar* current = car ? car->enterExit.Get() : nullptr;
  if (controller->IsPlayerInCar() && current != nullptr && current->isPlayerIn) {
    GlobalEvents::OnPlayerInCarStateChanged(false, current);
  } else if (EnterExitCar* seat = NearestSeat()) {
    GlobalEvents::OnPlayerInCarStateChanged(true, seat);
  }
}

}  // namespace game
