/*
 * Runs the theft as a chain of events: the mission start points at the trailer, hitching points at
 * the machine, and touching the machine loads it, starts the clock and points at the drop-off. The
 * hitch state and `isAtmInTrailer_` together decide what is active, and UpdateObjects must be
 * called after either changes. OnCreated records the poses that OnMissionEnd restores.
 */
#include "game/missions/StealingATM.h"

#include "engine/physics/RigidBody.h"
#include "game/interaction/InteractiveObject.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/missions/MissionUI.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerConnection.h"
#include "game/persistence/PlayerMoney.h"

namespace game {

void StealingATM::OnCreated() {
  TimedMission::OnCreated();
  if (trailer) {
    trailerThumb = trailer->Owner().GetComponentInChildren<InteractiveThumb>(true);
    trailerPos = trailer->OwnerTransform().Position();
    trailerRot = trailer->OwnerTransform().Rotation();
  }
  if (atm) {
    atmThumb = atm->Owner().GetComponentInChildren<InteractiveThumb>(true);
    atmPos = atm->OwnerTransform().Position();
    atmRot = atm->OwnerTransform().Rotation();
    // This listener stays from creation to destruction, also between runs, so OnAtmInteract checks
    // the mission state itself.
    atm->onInteract.AddListener(this, &StealingATM::OnAtmInteract);
  }
}

void StealingATM::OnDisabled() {
  TimedMission::OnDisabled();
  SubscribeTrailer(false);
}

void StealingATM::OnDestroyed() {
  if (atm) {
    atm->onInteract.RemoveListener(this, &StealingATM::OnAtmInteract);
  }
}

bool StealingATM::TrailerConnected() const {
  return trailer && trailer->IsConnected();
}

// The machine's control needs a running mission, a hitched trailer and an unloaded machine. The
// drop-off depends only on hitch and load, not on Running.
void StealingATM::UpdateObjects() {
  bool running = Running();
  if (atmThumb) {
    atmThumb->Owner().SetActive(running && !isAtmInTrailer_ && TrailerConnected());
  }
  if (trailerThumb) {
    trailerThumb->Owner().SetActive(running);
  }
  if (endTrigger) {
    endTrigger->SetActive(TrailerConnected() && isAtmInTrailer_);
  }
}

void StealingATM::SubscribeTrailer(bool subscribe) {
  // `subscribed_` makes repeated calls harmless: the end of the mission and OnDisabled may both
  // unsubscribe.
  if (!trailer || subscribe == subscribed_) {
    return;
  }
  if (subscribe) {
    trailer->onConnectionStateChanged.Add(this, &StealingATM::OnConnectionStateChanged);
  } else {
    trailer->onConnectionStateChanged.Remove(this, &StealingATM::OnConnectionStateChanged);
  }
  subscribed_ = subscribe;
}

void StealingATM::OnMissionStart() {
  TimedMission::OnMissionStart();
  // Cleared before UpdateObjects, since the flag may still be true from the previous run.
  isAtmInTrailer_ = false;
  UpdateObjects();
  SubscribeTrailer(true);
  ApplyTarget(trailer ? &trailer->Owner() : nullptr, trailerTargetTextId, true, false);
}

void StealingATM::OnConnectionStateChanged(Trailer&, bool connected) {
  // The end unhitches the trailer too; that change must not put a marker back.
  if (!Running()) {
    return;
  }
  // Losing the trailer after loading points back at it and switches the drop-off off; hitching it
  // again goes straight to the drop-off, as the machine is still loaded.
  if (!connected) {
    ApplyTarget(trailer ? &trailer->Owner() : nullptr, trailerTargetTextId, true, false);
  } else if (isAtmInTrailer_) {
    ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
  } else {
    ApplyTarget(atm ? &atm->Owner() : nullptr, atmTargetTextId, true, false);
  }
  UpdateObjects();
}

void StealingATM::OnAtmInteract() {
  if (!Running() || !TrailerConnected() || isAtmInTrailer_ || !atm) {
    return;
  }
  // Set before UpdateObjects, which then hides the machine's control and opens the drop-off; a
  // second touch is refused above.
  isAtmInTrailer_ = true;
  if (stealedAtmContainer) {
    engine::Transform& machine = atm->OwnerTransform();
    // Parented to the container, the machine travels with it; the world pose set next puts it
    // exactly at the container's position.
    machine.SetParent(&stealedAtmContainer->transform, false);
    machine.SetPositionAndRotation(stealedAtmContainer->transform.Position(),
                                   stealedAtmContainer->transform.Rotation());
  }
  UpdateObjects();
  StartMissionTimer();
  ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
}

void StealingATM::OnMissionEnd(bool success) {
  // Comes before the unhitching below, so that Disconnect does not call back into
  // OnConnectionStateChanged.
  SubscribeTrailer(false);
  TimedMission::OnMissionEnd(success);
  if (trailer) {
    if (TrailerConnected() && trailer->Connection) {
      // With a new parent the hitch does not roll the trailer back: it is placed below.
      trailer->Connection->Disconnect(&OwnerTransform());
    }
    trailer->OwnerTransform().SetPositionAndRotation(trailerPos, trailerRot);
    if (auto* body = trailer->Owner().GetComponent<engine::RigidBody>()) {
      // Clears the motion left from towing, which would otherwise carry the trailer away from its
      // restored pose.
      body->SetVelocity({});
      body->SetAngularVelocity({});
    }
  }
  // Runs after the unhitching because `isAtmInTrailer_` stays true until the next start; only the
  // lost hitch closes the drop-off here.
  UpdateObjects();
  if (atm) {
    // Takes the machine out of the container and puts it under the mission's own transform, then
    // restores its world pose.
    atm->OwnerTransform().SetParent(&OwnerTransform(), false);
    atm->OwnerTransform().SetPositionAndRotation(atmPos, atmRot);
  }
}

// Undoes OnMissionDisable, which switches the whole machine off, before the controls are worked
// out again.
void StealingATM::OnMissionReset() {
  if (atm) {
    atm->Owner().SetActive(true);
  }
  UpdateObjects();
}

void StealingATM::OnMissionDisable() {
  if (atm) {
    atm->Owner().SetActive(false);
  }
}

// The final amount is shown even when there is no wallet to pay into; in that case only the log
// notes it.
void StealingATM::OnReward() {
  if (MissionUI* panel = Panel(); panel && panel->finalReward) {
    panel->finalReward->text = std::to_string(reward);
  }
  if (money) {
    money->AddMoney(reward);
  } else {
    LogMissingOnce("wallet");
  }
}

void StealingATM::OnPlayerInMissionTrigger(MissionTriggerType triggerType, bool inTrigger) {
  TimedMission::OnPlayerInMissionTrigger(triggerType, inTrigger);
  // The reward is written on entering the start volume, after the base class has handled the
  // event; leaving it changes no text here.
  if (triggerType == MissionTriggerType::START && inTrigger && ui && ui->reward) {
    ui->reward->text = std::to_string(reward);
  }
}

}  // namespace game
