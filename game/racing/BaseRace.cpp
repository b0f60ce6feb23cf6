/*
 * Runs a race on top of the mission stages. OnMissionStart enters it, StartCountDown holds the
 * grid and counts, OnRaceStart frees the cars and starts the ranking loop, and OnRaceFinish stops
 * the routines and hides the checkpoints. Which checkpoints show and which one listens follow from
 * CurrentStage and currentWaypoint, so UpdateWaypoints has to run after a change to either that
 * affects them. The ranking loop keeps leaderboard in order, and the prize is read from the
 * player's position in it.
 */
#include "game/racing/BaseRace.h"

#include <cmath>
#include <utility>

#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/missions/MissionUI.h"
#include "game/multiplayer/OnlineMissionUI.h"

namespace game {

void BaseRace::OnEnabled() {
  Mission::OnEnabled();
  waypoints = Owner().GetComponentInChildren<kits::RouteContainer>(true);
  spawn = Owner().GetComponentInChildren<SpawnPoints>(true);
  raceWaypoints.clear();
  // Inactive children are included because UpdateWaypoints switches checkpoints off; a later
  // enabling would otherwise miss the hidden ones. The order found here is the order in which they
  // must be driven.
  for (RaceWaypoint* w : Owner().GetComponentsInChildren<RaceWaypoint>(true)) {
    raceWaypoints.emplace_back(w);
  }
  OnMissionStageChanged(Stage::DISABLED);
  UpdateWaypoints();
}

void BaseRace::FindPlayer() {
  // The car camera is inactive while the player walks: search it inactive objects included.
  kits::CarCamera* camera = gameController ? gameController->carCamera.Get() : nullptr;
  player = camera ? camera->Owner().GetComponentInChildren<PlayerBehaviour>(true) : nullptr;
  if (!player) {
    LogMissingOnce("in-car interaction scanner");
  }
}

int BaseRace::PlayerLap() const {
  const RaceCar* car = playerCar.Get();
  return car && car->aiController ? car->aiController->lap : 0;
}

int BaseRace::CurrentReward() const {
  for (size_t place = 0; place < leaderboard.size(); ++place) {
    // The second test keeps a missing player car from matching an empty leaderboard entry.
    if (leaderboard[place].Get() == playerCar.Get() && playerCar) {
      // With a reward of 500 the places pay 500, 250, 125, 62 and so on. The bound keeps the shift
      // below the width of an int, beyond which it is undefined.
      return place >= 31 ? 0 : reward >> place;
    }
  }
  return 0;
}

void BaseRace::OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) {
  Mission::OnPlayerInMissionTrigger(type, inTrigger);
  if (MissionUI* panel = Panel();
      panel && panel->reward && type == MissionTriggerType::START && inTrigger) {
    panel->reward->text = std::to_string(reward);
  }
}

void BaseRace::OnRaceEnter() {
  OnMissionStageChanged(Stage::STARTED);
  currentWaypoint = 0;
  UpdateWaypoints();
}

void BaseRace::StartCountDown() {
  OnMissionStageChanged(Stage::COUNTDOWN);
  // Held from the moment the grid stands, not from the next physics step.
  SetHandbrake(1);
  StartRoutine(CountDown());
}

// Shows 3, 2, 1 and 0 one second apart; the next second takes the count to -1, so the race starts
// four seconds after the call.
engine::Routine BaseRace::CountDown() {
  int countDown = COUNTDOWN_START;
  OnCountdownUpdate(countDown);
  while (true) {
    co_await engine::WaitSeconds{1};
    --countDown;
    if (countDown < 0) {
      break;
    }
    OnCountdownUpdate(countDown);
  }
  OnRaceStart();
}

void BaseRace::OnCountdownUpdate(int countDown) {
  // Without the panel only the display is lost: the count goes on and the race still starts.
  auto* panel = dynamic_cast<OnlineMissionUI*>(ui.Get());
  if (panel) {
    panel->SetCountdown(countDown);
  } else {
    LogMissingOnce("count-down panel");
  }
}

void BaseRace::OnRaceStart() {
  // The stage has to change first: UpdateWaypoints shows checkpoints only while PLAYING, and
  // OnPhysicsStep pulls the handbrake again in any other stage.
  OnMissionStageChanged(Stage::PLAYING);
  SetHandbrake(0);
  UpdateWaypoints();
  SetFuelConsumption(false);
  StartRoutine(Ranking());
}

void BaseRace::OnRaceFinish() {
  // Ends the ranking loop, which never returns by itself, and any count-down still running, which
  // would otherwise go on to start the race.
  StopAllRoutines();
  // Still PLAYING here (the stage turns FINISHED after the end hooks): hide and unhook by hand.
  UnhookWaypoints();
  for (const engine::Ref<RaceWaypoint>& w : raceWaypoints) {
    if (w) {
      w->Owner().SetActive(false);
    }
  }
}

void BaseRace::OnRaceExit() {
  // Failing the mission comes before the switch to DISABLED, so that the race is still running
  // when it is ended.
  if (Running()) {
    FinishMission(false);
  }
  OnMissionStageChanged(Stage::DISABLED);
  UpdateWaypoints();
  DestroyOpponenes();
  SetFuelConsumption(true);
}

void BaseRace::UnhookWaypoints() {
  for (const engine::Ref<RaceWaypoint>& w : raceWaypoints) {
    if (w) {
      w->onWaypointReached.RemoveListener(this, &BaseRace::OnWaypointReached);
    }
  }
}

void BaseRace::UpdateWaypoints() {
  int n = static_cast<int>(raceWaypoints.size());
  bool playing = CurrentStage == Stage::PLAYING;
  int c = currentWaypoint;
  for (int i = 0; i < n; ++i) {
    if (RaceWaypoint* w = raceWaypoints[i].Get()) {
      w->ShowFinish(false);
      // The current checkpoint and the one after it are shown, wrapping at the end: with 5
      // checkpoints and c = 4, these are 4 and 0.
      w->Owner().SetActive(playing && (i == c || i == (c + 1) % n));
    }
  }
  if (!playing || n == 0) {
    UnhookWaypoints();
    return;
  }
  if (RaceWaypoint* last = raceWaypoints[n - 1].Get()) {
    // The finish mark appears as soon as the last checkpoint is one of the two shown, and only on
    // the final lap.
    last->ShowFinish((c == n - 2 || c == n - 1) && PlayerLap() >= laps);
  }
  // One listener, on the current checkpoint only, however often the display is refreshed.
  UnhookWaypoints();
  if (RaceWaypoint* current = raceWaypoints[c].Get()) {
    current->onWaypointReached.AddListener(this, &BaseRace::OnWaypointReached);
  }
}

void BaseRace::OnWaypointReached() {
  if (CurrentStage != Stage::PLAYING) {
    return;
  }
  int n = static_cast<int>(raceWaypoints.size());
  int c = currentWaypoint;
  Log(engine::Format("Player reached {0}/{1} point", c + 1, n));
  if (RaceWaypoint* w = raceWaypoints[c].Get()) {
    w->onWaypointReached.RemoveListener(this, &BaseRace::OnWaypointReached);
  }
  // Reaching the last checkpoint ends the race only once the follower's lap count has passed laps;
  // before that the index wraps to 0 for another round.
  if (c + 1 == n && PlayerLap() > laps) {
    FinishMission(true);
    return;
  }
  currentWaypoint = (c + 1) % n;
  UpdateWaypoints();
}

void BaseRace::OnLeaderboardUpdate() {
  size_t k = leaderboard.size();
  auto total = [](const engine::Ref<RaceCar>& c) {
    return c ? c->GetTotalPassedDistance() : -INFINITY;
  };
  // An exchange sort that leaves the largest distance first, although the comparison seems to
  // point the other way. Totals 10, 30, 20 stay as they are for a = 0, become 30, 10, 20 for a = 1
  // and 30, 20, 10 for a = 2. Empty entries count as minus infinity and end up last.
  for (size_t a = 0; a < k; ++a) {
    for (size_t b = 0; b < k; ++b) {
      if (a != b && total(leaderboard[a]) > total(leaderboard[b])) {
        std::swap(leaderboard[a], leaderboard[b]);
      }
    }
  }
}

engine::Routine BaseRace::WaitFrames(int frames) {
  // The wait is estimated from the current frame: 10 frames of 0.02 s give 0.2 s. The other branch
  // still yields once, so a loop built on this cannot spin within one frame.
  float seconds = frames * engine::Time::DeltaTime();
  if (seconds > 0) {
    co_await engine::WaitSeconds{seconds};
  } else {
    co_await engine::WaitFrame{};
  }
}

engine::Routine BaseRace::Ranking() {
  while (true) {
    OnLeaderboardUpdate();
    co_await WaitFrames(LEADERBOARD_FRAMES);
  }
}

void BaseRace::OnPhysicsStep() {
  // Applied again on every step, so handbrake input written elsewhere does not free the grid for
  // long.
  if (CurrentStage != Stage::PLAYING) {
    SetHandbrake(1);
  }
}

void BaseRace::SetHandbrake(float value) {
  for (const engine::Ref<RaceCar>& c : cars) {
    if (c && c->car) {
      c->car->inputs.handbrake = value;
    }
  }
}

void BaseRace::OnMissionStart() {
  FindPlayer();
  OnRaceEnter();
  if (player) {
    player->SetEnabled(false);
  }
}

void BaseRace::OnMissionEnd(bool) {
  OnRaceFinish();
  if (player) {
    player->SetEnabled(true);
  }
}

void BaseRace::OnMissionStageChanged(Stage stage) {
  if (stage == Stage::COUNTDOWN) {
    // Gives every car a place from the count-down on, before the first ranking run.
    leaderboard = cars;
  }
  Mission::OnMissionStageChanged(stage);
}

void BaseRace::OnReward() {
  // The order at the line, not the last ranking run's.
  OnLeaderboardUpdate();
  int prize = CurrentReward();
  if (MissionUI* panel = Panel(); panel && panel->reward) {
    panel->reward->text = std::to_string(prize);
  }
  if (money) {
    money->AddMoney(prize);
  } else {
    LogMissingOnce("wallet");
  }
}

}  // namespace game
