/*
 * Walks one player through joining the online free ride while keeping watch on other players'
 * cars. Each OnInput call first waits for its turn in real time, then does nothing until a scene
 * is active. Advance runs at most one step per call and stays in a step until what it needs has
 * appeared. The watch on remote cars is separate from the steps and goes on after they are done.
 */
#include "app/FreeRideFlow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/city/GameController.h"
#include "game/core/GameState.h"
#include "game/missions/MissionTrigger.h"
#include "game/multiplayer/EnterNicknameDialog.h"
#include "game/multiplayer/OnlineFreeRide.h"
#include "game/multiplayer/OnlineFreeRideUI.h"
#include "kits/character/CharacterMotor.h"

namespace app {
namespace {

constexpr int SETTLE_FRAMES = 30;
constexpr double DRIVE_SECONDS = 2;
// How far another player's car must be seen to move to count as driving.
constexpr float REPORT_METRES = 5;

// The first START trigger among the ride's children, or null when it has none.
game::MissionTrigger* StartVolume(game::OnlineFreeRide& ride) {
  for (game::MissionTrigger* t : ride.Owner().GetComponentsInChildren<game::MissionTrigger>(true)) {
    if (t->type == game::MissionTriggerType::START) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace

void FreeRideFlow::OnInput() {
  // Comes before the scene test so that calls made while no scene is active are paced as well.
  pace_.Wait();
  if (!engine::Engine::Current().ActiveScene()) {
    return;
  }
  if (step_ != Step::DONE) {
    Advance();
  }
  WatchRemoteCars();
}

// Works in two passes: new remote cars are added to the map, then each entry is measured or, if
// its car is gone, logged and removed. The map's key is just an address for lookup; the car itself
// is reached through the Ref.
void FreeRideFlow::WatchRemoteCars() {
  for (game::NetworkCarController* car : engine::FindComponents<game::NetworkCarController>()) {
    if (car->IsRemote()) {
      // try_emplace leaves an existing entry alone, so the starting position stays the one from
      // the first sighting.
      seen_.try_emplace(car, Seen{car, car->OwnerTransform().Position()});
    }
  }
  // The loop header has no increment because erase already returns the next entry.
  for (auto it = seen_.begin(); it != seen_.end();) {
    Seen& seen = it->second;
    if (game::NetworkCarController* car = seen.car.Get(); car && !car->Owner().IsDestroying()) {
      // Keeps the greatest distance from the first sighting, not the path: a car that goes 12 m
      // away and returns to 3 m still counts as 12.
      seen.farthest =
          std::max(seen.farthest, (car->OwnerTransform().Position() - seen.first).Length());
      if (!seen.reported && seen.farthest >= REPORT_METRES) {
        seen.reported = true;
        engine::Log::Info("Free ride: a remote car drove off");
      }
      ++it;
      continue;
    }
    char moved[64];
    std::snprintf(moved, sizeof moved, "%.1f", seen.farthest);
    engine::Log::Info(std::string("Free ride: a remote car went after moving ") + moved + " m");
    it = seen_.erase(it);
  }
}

// Does nothing until controller, ride and player all exist, and such calls don't count towards
// SETTLE_FRAMES.
void FreeRideFlow::Advance() {
  auto* controller = engine::FindComponent<game::GameController>();
  auto* ride = engine::FindComponent<game::OnlineFreeRide>();
  if (!controller || !ride || !controller->player) {
    return;
  }
  const std::optional<game::CarManager::Car> car = controller->CurrentCar();
  ++frames_;
  switch (step_) {
    case Step::SETTLE:
      // Waits for the car and its seat as well as the frame count, since SEAT and BRING use both
      // directly.
      if (frames_ >= SETTLE_FRAMES && car && car->enterExit) {
        step_ = Step::SEAT;
      }
      break;
    case Step::SEAT:
      car->enterExit->Enter(&controller->player->Owner());
      engine::Log::Info("Free ride: seated in " + car->enterExit->Owner().Name());
      step_ = Step::BRING;
      break;
    case Step::BRING:
      if (game::MissionTrigger* volume = StartVolume(*ride)) {
        engine::SceneObject& body = car->enterExit->Owner();
        const engine::Transform& at = volume->Owner().transform;
        // Takes the volume's rotation and a position one unit below its own.
        body.transform.SetPositionAndRotation(at.Position() + engine::Vector3{0, -1, 0},
                                              at.Rotation());
        if (auto* rigid = body.GetComponent<engine::RigidBody>()) {
          // Clears the motion the body had before the move, so it does not carry that speed into
          // the volume.
          rigid->SetVelocity({});
          rigid->SetAngularVelocity({});
        }
        engine::Log::Info("Free ride: the car stands in the start volume");
      }
      // Moves on with or without a start volume; the flow then waits in ANSWER until a dialog
      // appears.
      step_ = Step::ANSWER;
      break;
    case Step::ANSWER:
      if (auto* dialog = engine::FindComponent<game::EnterNicknameDialog>()) {
        engine::Log::Info("Free ride: nickname dialog answered");
        dialog->EnterNickname();
        step_ = Step::WAIT_CAR;
      }
      break;
    case Step::WAIT_CAR:
      if (ride->HasNetworkCar()) {
        engine::Log::Info("Free ride: driving the networked car");
        // Noted before W goes down, so the logged distance covers the whole drive.
        driveFrom_ = ride->RacePlayerCar->controller->OwnerTransform().Position();
        engine::InputSystem::Current().InjectKey(engine::KeyCode::W, true);
        driveStart_ = engine::Time::GameTime();
        step_ = Step::DRIVE;
      }
      break;
    case Step::DRIVE:
      // Measured in game time: a drive begun at 41.5 s ends on the first call at or after 43.5 s.
      if (engine::Time::GameTime() - driveStart_ >= DRIVE_SECONDS) {
        // The car may have gone during the drive; then no distance is logged, but the keys still
        // change below.
        if (ride->RacePlayerCar && ride->RacePlayerCar->controller) {
          char drove[64];
          std::snprintf(
              drove, sizeof drove, "%.1f",
              (ride->RacePlayerCar->controller->OwnerTransform().Position() - driveFrom_).Length());
          engine::Log::Info(std::string("Free ride: drove ") + drove + " m");
        }
        engine::InputSystem::Current().InjectKey(engine::KeyCode::W, false);
        // SPACE goes down as W comes up, and no later step releases it.
        engine::InputSystem::Current().InjectKey(engine::KeyCode::SPACE, true);
        step_ = Step::CHAT;
      }
      break;
    case Step::CHAT:
      // The cast gives null for an absent or different panel, and the step is tried again on the
      // next call.
      if (auto* panel = dynamic_cast<game::OnlineFreeRideUI*>(ride->ui.Get());
          panel && panel->messageField) {
        panel->ShowChat();
        panel->messageField->SetText("Hello from " + game::GameState::Nickname());
        panel->SendChatMessage();
        engine::Log::Info("Free ride: said hello");
        step_ = Step::DONE;
      }
      break;
    case Step::DONE:
      break;
  }
}

}  // namespace app
