#include "game/multiplayer/OnlineFreeRide.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/core/SpawnClearance.h"

namespace game {

void OnlineFreeRide::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) {
  if (!Started()) {
    return;
  }
  OnlineMission::OnMatchmakerEvent(e, arg);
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
  StartRoutine(CreateLater());
  SetFuelConsumption(false);
}

engine::Routine OnlineFreeRide::CreateLater() {
  co_await engine::WaitSeconds{CREATE_DELAY};
  CreateNetworkPlayer();
}

bool OnlineFreeRide::PlaceFree(const engine::SceneObject& place) const {
  return SpawnClearance::IsFree(place.transform.Position(), PLACE_SIZE * 0.5f,
                                place.transform.Rotation(), spawnTriggerMask);
}

engine::SceneObject* OnlineFreeRide::GetPlayerSpawnPosition() {
  const size_t places = SpawnCount();
  if (places == 0) {
    return nullptr;
  }
  // Indices differ between the players present, so the own one is the likeliest free place.
  if (playerIndex >= 0 && static_cast<size_t>(playerIndex) < places) {
    if (engine::SceneObject* own = spawn->points[playerIndex].Get(); own && PlaceFree(*own)) {
      return own;
    }
  }
  for (const engine::Ref<engine::SceneObject>& place : spawn->points) {
    if (place && PlaceFree(*place)) {
      return place.Get();
    }
  }
  Log("Every start place is taken: start place 0");
  return spawn->points[0].Get();
}

void OnlineFreeRide::OnMissionEnd(bool success) {
  OnlineMission::OnMissionEnd(success);
  DestroyNetworkPlayer();
  SetFuelConsumption(true);
}

}  // namespace game
