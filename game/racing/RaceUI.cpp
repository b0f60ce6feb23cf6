/*
 * Fills the race panel: lap, place, timer and the list of racers. Attaching a mission stores it as
 * the race, and its stage changes then show or hide the panel parts and start or stop the list
 * routine. That routine reads the race's leaderboard without sorting it, so row order is only as
 * fresh as the last ranking run, while distances are computed at each refresh.
 */
#include "game/racing/RaceUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr engine::Color AHEAD_COLOR{0, 1, 0, 1};
constexpr engine::Color BEHIND_COLOR{1, 0, 0, 1};
constexpr float KM_ABOVE_METRES = 200;

// Infinity and NaN become 0, since converting them to an integer is undefined.
float Finite(float seconds) {
  return std::isfinite(seconds) ? seconds : 0.0f;
}

}  // namespace

void RaceUI::OnCreated() {
  MissionUI::OnCreated();
  leaderboard.clear();
  // Rows are taken in the order found, inactive ones included; row i shows place i + 1.
  for (PlayerUI* row : Owner().GetComponentsInChildren<PlayerUI>(true)) {
    leaderboard.emplace_back(row);
  }
  if (countdownUI) {
    countdownUI->Owner().SetActive(false);
  }
  if (gameUI) {
    gameUI->Owner().SetActive(false);
  }
}

std::string RaceUI::WholeText(float seconds) {
  return MinutesText(Finite(seconds));
}

std::string RaceUI::MillsText(float seconds) {
  float s = Finite(seconds);
  // The fraction is cut, not rounded: 83.25 gives ".250". For a negative time it is negative too,
  // and std::abs keeps the minus sign out of the text.
  int mills = static_cast<int>((s - std::trunc(s)) * 1000);
  char text[16];
  std::snprintf(text, sizeof text, ".%03d", std::abs(mills));
  return text;
}

std::string RaceUI::DistanceText(float metres) {
  if (!std::isfinite(metres)) {
    return "0m";
  }
  char text[32];
  // Exactly 200 still reads "200m", while 1250 reads "1.25km".
  if (metres > KM_ABOVE_METRES) {
    std::snprintf(text, sizeof text, "%.2fkm", metres / 1000);
  } else {
    std::snprintf(text, sizeof text, "%lldm", static_cast<long long>(std::trunc(metres)));
  }
  return text;
}

void RaceUI::OnUpdateLap(int lap, int max) {
  if (lapText) {
    lapText->text = std::to_string(lap) + " / " + std::to_string(max);
  }
}

void RaceUI::OnUpdatePlace(int place) {
  if (placeText) {
    placeText->text = std::to_string(place);
  }
}

void RaceUI::OnUpdateTimer(float current, float max) {
  if (timer) {
    timer->text = WholeText(current);
  }
  if (timerMillsText) {
    timerMillsText->text = MillsText(current);
  }
  // A max of zero or less means there is no best lap to show, and dashes take its place.
  bool best = max > 0;
  if (bestLapText) {
    bestLapText->text = best ? WholeText(max) : "-:-";
  }
  if (bestLapMillsText) {
    bestLapMillsText->text = best ? MillsText(max) : "";
  }
}

void RaceUI::OnAttachedMissionChanged(Mission* newAttachedMission) {
  MissionUI::OnAttachedMissionChanged(newAttachedMission);
  // Null for a mission that is not a race; RefreshLeaderboard then does nothing.
  race = dynamic_cast<BaseRace*>(newAttachedMission);
}

void RaceUI::AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission& mission) {
  MissionUI::AttachedMission_onMissionStageChanged(stage, mission);
  bool counting = stage == Mission::Stage::COUNTDOWN;
  bool playing = stage == Mission::Stage::PLAYING;
  if (countdownUI && !counting) {
    countdownUI->Owner().SetActive(false);
  }
  if (gameUI) {
    gameUI->Owner().SetActive(counting || playing);
  }
  if (stage == Mission::Stage::FINISHED || stage == Mission::Stage::DISABLED) {
    StopLeaderboardUpdate();
  } else if (playing) {
    StartLeaderboardUpdate();
  }
}

void RaceUI::StartLeaderboardUpdate() {
  // Stopping first keeps a single list routine alive even if PLAYING is reported twice. It stops
  // every routine of this component, so one added for another purpose would end here too.
  StopAllRoutines();
  StartRoutine(ListRoutine());
}

void RaceUI::StopLeaderboardUpdate() {
  StopAllRoutines();
}

engine::Routine RaceUI::ListRoutine() {
  while (true) {
    co_await BaseRace::WaitFrames(2);
    RefreshLeaderboard();
  }
}

void RaceUI::RefreshLeaderboard() {
  const BaseRace* attached = race.Get();
  if (!attached) {
    return;
  }
  const RaceCar* player = attached->playerCar.Get();
  for (size_t i = 0; i < leaderboard.size(); ++i) {
    PlayerUI* row = leaderboard[i].Get();
    if (!row) {
      continue;
    }
    const RaceCar* car =
        i < attached->leaderboard.size() ? attached->leaderboard[i].Get() : nullptr;
    // Rows beyond the ranked cars are hidden: with 6 rows and 4 cars, the last two go off.
    row->Owner().SetActive(car != nullptr);
    if (car) {
      FillRow(*row, i, *car, player);
    }
    // The null test keeps an empty row from passing for the player when there is no player car.
    if (car == player && player) {
      OnUpdatePlace(static_cast<int>(i) + 1);
    }
  }
  // The race's laps is one less than the number driven. With laps = 2 the text runs from "1 / 3"
  // to "3 / 3", and the cap holds it there when the lap count reaches 3 before the finish.
  OnUpdateLap(std::min(attached->PlayerLap() + 1, attached->laps + 1), attached->laps + 1);
}

void RaceUI::FillRow(PlayerUI& row, size_t place, const RaceCar& car, const RaceCar* player) {
  const BaseRacer* racer = car.racer.get();
  bool own = &car == player;
  // A car without a racer counts as connected, so its row is not dimmed.
  bool connected = !racer || racer->IsConnected();
  if (row.avatar) {
    std::optional<engine::Sprite> picture = racer ? racer->GetAvatar() : std::nullopt;
    row.avatar->sprite = picture ? *picture : avatarPlaceholder;
  }
  if (row.name) {
    row.name->text = racer ? racer->GetName() : "";
    row.name->color = own ? playerColor : defaultColor;
  }
  if (row.disconnected) {
    row.disconnected->SetActive(!connected);
  }
  if (row.number) {
    row.number->text = std::to_string(place + 1);
    row.number->color = own ? playerColor : defaultColor;
  }
  if (row.distance) {
    // Positive when the player leads this car: 900 against 700 gives "200m" in green, 900 against
    // 950 gives "-50m" in red.
    float d = player ? player->GetTotalPassedDistance() - car.GetTotalPassedDistance() : 0;
    row.distance->text = own ? "" : DistanceText(d);
    row.distance->color = d > 0 ? AHEAD_COLOR : BEHIND_COLOR;
  }
  if (row.group) {
    // Finished takes precedence, so a racer who finished and then left stays at 0.9.
    row.group->alpha = car.Finished ? 0.9f : connected ? 1.0f : 0.5f;
  }
}

}  // namespace game
