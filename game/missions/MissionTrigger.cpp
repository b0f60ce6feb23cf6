/*
 * Turns physics contacts into mission events. Enter and exit maintain the set of masked colliders,
 * and Evaluate reduces that set to a single inside flag, calling the mission only when the flag
 * flips. Stay contacts serve finish volumes and bypass the set, testing the player's car directly.
 */
#include "game/missions/MissionTrigger.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/city/GameController.h"
#include "game/core/GlobalEvents.h"
#include "game/core/Utilities.h"
#include "game/missions/Mission.h"
#include "kits/vehicle/CarController.h"

namespace game {

void MissionTrigger::OnCreated() {
  // The volume's collider is authored as a trigger; this creation step replaces the base one.
  mission = Owner().GetComponentInParent<Mission>(true);
}

void MissionTrigger::OnEnabled() {
  GlobalEvents::onPlayerInCarStateChanged.Add(this, &MissionTrigger::OnSeatChanged);
}

void MissionTrigger::OnDisabled() {
  GlobalEvents::onPlayerInCarStateChanged.Remove(this, &MissionTrigger::OnSeatChanged);
  // A volume switched off raises no exits: it starts empty when it comes back.
  colliders_.clear();
  inside_ = false;
}

bool MissionTrigger::Counts(const engine::Collider& other) const {
  return Utilities::IsMaskContainsLayer(mask, other.Owner().Layer());
}

// With two colliders A and B, entering A reports true, entering B and leaving A report nothing,
// and leaving B reports false.
void MissionTrigger::Evaluate() {
  std::erase_if(colliders_, [](const engine::Ref<engine::Collider>& c) {
    return !c || !c->IsActiveAndEnabled();
  });
  bool inside = !colliders_.empty();
  if (inside == inside_) {
    return;
  }
  // Stored before the mission is called, so a nested Evaluate sees the new state and does not
  // report it twice.
  inside_ = inside;
  if (type == Type::START && mission) {
    mission->OnPlayerInMissionTrigger(Type::START, inside);
  }
}

void MissionTrigger::OnSeatChanged(bool, EnterExitCar*) {
  Evaluate();
}

// Catches colliders destroyed or switched off inside the volume without waiting for an exit. An
// empty set needs no check, because Evaluate has already run after the change that emptied it.
void MissionTrigger::OnPhysicsStep() {
  if (!colliders_.empty()) {
    Evaluate();
  }
}

void MissionTrigger::OnTriggerEnter(engine::Collider& other) {
  ColliderTrigger::OnTriggerEnter(other);
  if (!Counts(other)) {
    return;
  }
  if (std::none_of(
          colliders_.begin(), colliders_.end(),
          [&other](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; })) {
    colliders_.emplace_back(&other);
  }
  Evaluate();
}

void MissionTrigger::OnTriggerExit(engine::Collider& other) {
  ColliderTrigger::OnTriggerExit(other);
  // The mask is not tested here, so a collider whose layer changed while inside is still removed.
  std::erase_if(colliders_,
                [&other](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; });
  Evaluate();
}

void MissionTrigger::OnTriggerStay(engine::Collider& other) {
  ColliderTrigger::OnTriggerStay(other);
  if (type != Type::FINISH || !mission || !mission->Running() || !Counts(other)) {
    return;
  }
  auto* car = other.Owner().GetComponentInParent<kits::CarController>(true);
  if (!car) {
    return;
  }
  // Only the car the player drives ends the run, not one parked in the yard.
  GameController* game = mission->gameController.Get();
  if (!game || game->CurrentController() != car) {
    return;
  }
  // The comparison is strict: at the default threshold 0.05 finishes the run, while exactly 0.1
  // does not.
  if (car->Speed() < speedTreshold) {
    mission->FinishMission(missionSuccess);
  }
}

}  // namespace game
