// A mission with a count-down: `missionTime` seconds shown on the panel every half second, and a
// finish with `successAtTimerEnd` when it runs out. One count-down per run; starting it while it
// runs does nothing, so the player's time is never halved.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "game/missions/Mission.h"

namespace game {

class TimedMission : public Mission {
 public:
  using TimedMissionDelegate = engine::Delegate<bool>;
  static constexpr float TIMER_UPDATE_TIME = 0.5f;

  float missionTime = 300;
  bool startTimerAtStart = true;
  bool successAtTimerEnd = false;
  TimedMissionDelegate onTimerActiveStateChanged;

  TimedMission() = default;
  TimedMission(const TimedMission& other);

  bool IsTimerActive() const { return isTimerActive_; }
  float MissionTimer() const { return missionTimer_; }

 protected:
  void OnDisabled() override;
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  virtual void OnTimerUpdate(float time);
  virtual void StartMissionTimer();
  virtual void StopMissionTimer();

  float missionTimer_ = 0;

 private:
  engine::Routine StopMissionByTimer();

  engine::Routine countDown_;
  engine::RoutineHandle countDownHandle_;
  bool isTimerActive_ = false;
};

}  // namespace game
