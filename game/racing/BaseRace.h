// A race is a mission: cars drive a route of checkpoints, ranked by how far along the route each
// is, and the player is paid by place (the prize halves with each place). The player must drive
// through the checkpoints in order; only the next one listens. The grid is held by the handbrake
// until the count-down ends. A race that is not playing shows no checkpoints and hears none, so
// a finished race can be neither paid nor timed twice.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Points.h"
#include "game/interaction/PlayerBehaviour.h"
#include "game/missions/Mission.h"
#include "game/racing/RaceCar.h"
#include "game/racing/RaceWaypoint.h"
#include "kits/vehicle/RouteContainer.h"

namespace game {

class BaseRace : public Mission {
 public:
  static constexpr int COUNTDOWN_START = 3;
  // The ranking runs every this many frame times.
  static constexpr int LEADERBOARD_FRAMES = 10;

  int reward = 500;
  int laps = 0;
  int navigationAreaMask = -1;
  engine::LayerMask obstacle = engine::LayerMask::Nothing();
  engine::Ref<kits::RouteContainer> waypoints;
  engine::Ref<SpawnPoints> spawn;
  engine::Ref<RaceCar> playerCar;
  std::vector<engine::Ref<RaceCar>> cars;
  std::vector<engine::Ref<RaceWaypoint>> raceWaypoints;
  int currentWaypoint = 0;
  std::vector<engine::Ref<RaceCar>> leaderboard;
  engine::Ref<PlayerBehaviour> player;

  BaseRace() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    Mission::Fields(v);
    v("reward", &BaseRace::reward);
    v("laps", &BaseRace::laps);
    v("navigationAreaMask", &BaseRace::navigationAreaMask);
    v("obstacle", &BaseRace::obstacle);
  }
  CITYDRIVE_COPY_BY_FIELDS(BaseRace, Mission)

  // reward / 2^place, cut toward zero; 0 while the player's car is not ranked.
  int CurrentReward() const;
  // The player's car's lap count, or 0 without one.
  int PlayerLap() const;

  virtual void OnRaceEnter();
  virtual void StartCountDown();
  virtual void OnRaceStart();
  virtual void OnRaceFinish();
  // Bound to the exit buttons of the finish and fail panels. A running race is failed first.
  virtual void OnRaceExit();
  virtual void CreateOpponents() {}
  virtual void DestroyOpponenes() {}
  virtual void UpdateWaypoints();
  virtual void OnWaypointReached();
  virtual void OnLeaderboardUpdate();
  virtual void OnCountdownUpdate(int countDown);
  // The offer shows the winner's prize.
  void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;

  // Waits `frames` frame times of game time; while paused, to the next frame.
  static engine::Routine WaitFrames(int frames);

 protected:
  void OnEnabled() override;
  void OnPhysicsStep() override;
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnMissionStageChanged(Stage stage) override;
  void OnReward() override;
  void OnMissionReset() override {}
  void OnMissionDisable() override {}

  // The current car burns no fuel while racing.

 private:
  engine::Routine CountDown();
  engine::Routine Ranking();
  void FindPlayer();
  void SetHandbrake(float value);
  void UnhookWaypoints();
};

}  // namespace game
