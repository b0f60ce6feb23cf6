// A mission with a count-down: `missionTime` seconds shown on the panel every half second, and a
// finish with `successAtTimerEnd` when it runs out. One count-down per run; starting it while it
// runs does nothing, so the player's time is never halved.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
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
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    Mission::Fields(v);
    v("missionTime", &TimedMission::missionTime);
    v("startTimerAtStart", &TimedMission::startTimerAtStart);
    v("successAtTimerEnd", &TimedMission::successAtTimerEnd);
  }
  CITYDRIVE_COPY_BY_FIELDS(TimedMission, Mission)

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
