/*
 * Turns joining a room into the start of play and half a second later puts the player's networked
 * car on a start place. OnCreated gives the start places their triggers and gathers them in one
 * list; GetPlayerSpawnPosition reads that list when the base class makes the car. OnMissionEnd
 * undoes the car swap and the fuel setting however the ride ends.
 */
#include "game/multiplayer/OnlineFreeRide.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/BoxCollider.h"

namespace game {

void OnlineFreeRide::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) {
  if (!Started()) {
    return;
  }
  OnlineMission::OnMatchmakerEvent(e, arg);
  // The base class may have finished the mission on this same event, as it does with no start
  // places.
  if (!Running()) {
    return;
  }
  switch (e) {
    case MatchmakerEventType::DISCONNECTED:
      FinishMission(false);
      break;
    case MatchmakerEventType::FAIL_TO_CREATE_ROOM:
      // No room will come: say so now instead of after the whole wait.
      ShowPopup(popupTitleNoGame, popupMessageNoGame);
      FinishMission(false);
      break;
    case MatchmakerEventType::ROOM_JOINED:
      OnRaceStart();
      break;
    default:
      break;
  }
}

void OnlineFreeRide::OnRaceStart() {
  // Once per session, and only while it runs: a late or repeated start costs nobody a car.
  if (!Running() || CurrentStage == Stage::PLAYING) {
    Log("Start ignored");
    return;
  }
  OnlineMission::OnRaceStart();
  // Only after the base call, which stops all routines and would take this one with them.
  StartRoutine(CreateLater());
  SetFuelConsumption(false);
}

engine::Routine OnlineFreeRide::CreateLater() {
  co_await engine::WaitSeconds{CREATE_DELAY};
  CreateNetworkPlayer();
}

void OnlineFreeRide::OnCreated() {
  OnlineMission::OnCreated();
  if (spawn) {
    for (const engine::Ref<engine::SceneObject>& place : spawn->points) {
      if (!place || place->GetComponent<NetworkTrigger>()) {
        continue;
      }
      auto& box = place->AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize(PLACE_SIZE);
      // Raised by half its height, 1 of 2, so the box begins at the place's own height and reaches
      // 2 up.
      box.SetCenter({0, PLACE_SIZE.y / 2, 0});
      place->AddComponent<NetworkTrigger>().mask = spawnTriggerMask;
    }
  }
  // Gathered after the loop above, so the triggers it has just added are found too.
  triggers.clear();
  for (NetworkTrigger* trigger : Owner().GetComponentsInChildren<NetworkTrigger>(true)) {
    triggers.emplace_back(trigger);
  }
}

engine::SceneObject* OnlineFreeRide::GetPlayerSpawnPosition() {
  if (triggers.empty()) {
    return nullptr;
  }
  // Indices differ between the players present, so the own one is the likeliest free place.
  if (playerIndex >= 0 && static_cast<size_t>(playerIndex) < triggers.size()) {
    if (NetworkTrigger* own = triggers[playerIndex].Get(); own && own->Free()) {
      return &own->Owner();
    }
  }
  for (const engine::Ref<NetworkTrigger>& trigger : triggers) {
    if (trigger && trigger->Free()) {
      return &trigger->Owner();
    }
  }
  Log("Every start place is taken: start place 0");
  return triggers[0] ? &triggers[0]->Owner() : nullptr;
}

void OnlineFreeRide::OnMissionEnd(bool success) {
  OnlineMission::OnMissionEnd(success);
  DestroyNetworkPlayer();
  SetFuelConsumption(true);
}

}  // namespace game
