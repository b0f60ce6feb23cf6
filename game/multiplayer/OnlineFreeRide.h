// Online free ride: an online mission with no goal. Players meet in the room of this mission,
// play starts on joining (no count-down, no time limit), and each drives a networked copy of
// their default car made at a free start place; leaving, restarting or losing the connection
// ends it and gives the own car back. Each start place gets a 6 x 2 x 6 m sensor of the cars of
// `spawnTriggerMask` standing on it (which forgets cars that left, were destroyed or switched
// off); the place at the player's own index in the room is tried first, then the first free one.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/multiplayer/OnlineMission.h"
#include "game/online/NetworkTrigger.h"

namespace game {

class OnlineFreeRide : public OnlineMission {
 public:
  // The event-only form stays callable beside the override.
  using OnlineMission::OnMatchmakerEvent;
  CITYDRIVE_COMPONENT(OnlineFreeRide)

  static constexpr engine::Vector3 PLACE_SIZE{6, 2, 6};
  // How long after joining the networked car is made: the cars of the players present have
  // reported a pose by then, so a free place is truly free.
  static constexpr float CREATE_DELAY = 0.5f;

  engine::LayerMask spawnTriggerMask;
  std::vector<engine::Ref<NetworkTrigger>> triggers;

  OnlineFreeRide() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    OnlineMission::Fields(v);
    v("spawnTriggerMask", &OnlineFreeRide::spawnTriggerMask);
  }
  CITYDRIVE_COPY_BY_FIELDS(OnlineFreeRide, OnlineMission)

  void OnRaceStart() override;
  engine::SceneObject* GetPlayerSpawnPosition() override;

 protected:
  void OnCreated() override;
  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) override;
  void OnMissionEnd(bool success) override;
  void OnReward() override {}
  void OnMissionReset() override {}
  void OnMissionDisable() override {}

 private:
  engine::Routine CreateLater();
};

}  // namespace game
