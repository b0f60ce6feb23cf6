/*
 * Runs a mission's clock as a routine that finishes the mission when it runs out. The start hook
 * drops an old routine and builds a new one; StartMissionTimer, called there or later by a
 * subclass, sets it going, and the end hook stops it through StopMissionTimer. isTimerActive_
 * changes together with the handle and keeps a second start out.
 */
#include "game/missions/TimedMission.h"

#include "game/missions/MissionUI.h"

namespace game {

void TimedMission::OnDisabled() {
  Mission::OnDisabled();
  countDownHandle_ = {};
  isTimerActive_ = false;
}

void TimedMission::OnMissionStart() {
  // A count-down left over from a run that ended without its end hook must not tick on.
  if (countDownHandle_) {
    StopRoutine(countDownHandle_);
    countDownHandle_ = {};
  }
  isTimerActive_ = false;
  countDown_ = StopMissionByTimer();
  if (startTimerAtStart) {
    StartMissionTimer();
  }
}

void TimedMission::OnMissionEnd(bool) {
  StopMissionTimer();
}

void TimedMission::StartMissionTimer() {
  if (isTimerActive_ || !countDown_.Valid()) {
    return;
  }
  Log("Start mission timer");
  countDownHandle_ = StartRoutine(countDown_);
  isTimerActive_ = true;
  onTimerActiveStateChanged.Invoke(true);
}

void TimedMission::StopMissionTimer() {
  Log("Stop mission timer");
  if (countDownHandle_) {
    StopRoutine(countDownHandle_);
    countDownHandle_ = {};
  }
  isTimerActive_ = false;
  onTimerActiveStateChanged.Invoke(false);
}

void TimedMission::OnTimerUpdate(float time) {
  if (MissionUI* panel = Panel()) {
    panel->OnUpdateTimer(time, missionTime);
  }
}

engine::Routine TimedMission::StopMissionByTimer() {
  missionTimer_ = missionTime;
  co_await engine::WaitFrame{};
  // Zero is shown too: 300 s in steps of 0.5 gives 601 updates, and the finish comes half a second
  // after the last one.
  while (missionTimer_ >= 0) {
    OnTimerUpdate(missionTimer_);
    co_await engine::WaitSeconds{TIMER_UPDATE_TIME};
    missionTimer_ -= TIMER_UPDATE_TIME;
  }
  Log("Mission timer finished");
  FinishMission(successAtTimerEnd);
  co_await engine::WaitFrame{};
}

}  // namespace game
