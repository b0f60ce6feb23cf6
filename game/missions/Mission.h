// The base of every mission: available, running, finished and locked for a while (the lock kept
// across runs as the last finish time), then available again. It switches its start and finish
// volumes and its own objects with its state, shows a one-time tutorial panel, points the
// player with camera targets, and tells the manager, the panel and the bus about starts and
// finishes. A start refuses while the mission is locked and stops a pending unlock count-down,
// so lock, count-down and start are one model. The panel, the current car, the wallet and the
// day cycle may be absent: each use is skipped and logged once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "game/city/GameController.h"
#include "game/core/Sun.h"
#include "game/interaction/CameraTarget.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/TrunkController.h"
#include "game/missions/MissionTriggerType.h"
#include "game/online/PhotonMatchmakerBehaviour.h"
#include "game/persistence/PlayerMoney.h"

namespace engine {
class Button;
}

namespace game {

class CarPart;
// These three hold a Ref to the mission: Mission.cpp, where all are complete, makes and ends the
// references to them.
class MissionObject;
class MissionTrigger;
class MissionUI;

class Mission : public PhotonMatchmakerBehaviour {
 public:
  enum class Stage {
    DISABLED = 0,
    STARTED = 1,
    CONNECTED = 2,
    COUNTDOWN = 3,
    PLAYING = 4,
    FINISHED = 5
  };
  enum class Type { MAIN = 0, SIDE = 1, INSTANT = 2 };
  enum class DayTime { NIGHT = 0, MORNING = 1, DAY = 2 };
  using MissionDelegate = engine::Delegate<Mission&>;
  using MissionStageDelegate = engine::Delegate<Stage, Mission&>;

  static constexpr float TIMER_UPDATE_TIME = 0.5f;
  static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

  bool logs = false;
  std::string missionID = "ID";
  std::string missionName = "mission";
  bool showAlways = false;
  Type type = Type::MAIN;
  bool isOnlineMission = false;
  DayTime dayTime = DayTime::DAY;
  bool applyDayTime = false;
  bool alwaysShowTutorial = false;
  engine::Ref<engine::SceneObject> firstTimeTutorial;
  engine::Event<> onMissionFinish;
  float lockMinutesAfterComplete = 30;
  engine::Ref<MissionUI> ui;
  engine::Ref<GameController> gameController;
  engine::Ref<TrunkController> CarTrunk;
  engine::Ref<PlayerMoney> money;
  std::vector<engine::Ref<MissionObject>> missionObjects;
  std::vector<engine::Ref<MissionTrigger>> missionTriggers;
  Stage CurrentStage = Stage::DISABLED;
  MissionDelegate onStarted;
  MissionDelegate onFinished;
  MissionStageDelegate onMissionStageChanged;
  std::vector<engine::Ref<CameraTarget>> camTargets;
  // The scene's sun, found when created.
  engine::Ref<Sun> sun;
  engine::Quaternion originSunRotation = engine::Quaternion::Identity();
  bool tutorialShown = false;

  Mission();
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    PhotonMatchmakerBehaviour::Fields(v);
    v("logs", &Mission::logs);
    v("missionID", &Mission::missionID);
    v("missionName", &Mission::missionName);
    v("showAlways", &Mission::showAlways);
    v("type", &Mission::type);
    v("isOnlineMission", &Mission::isOnlineMission);
    v("dayTime", &Mission::dayTime);
    v("applyDayTime", &Mission::applyDayTime);
    v("alwaysShowTutorial", &Mission::alwaysShowTutorial);
    v("firstTimeTutorial", &Mission::firstTimeTutorial);
    v("onMissionFinish", &Mission::onMissionFinish);
    v("lockMinutesAfterComplete", &Mission::lockMinutesAfterComplete);
    v("ui", &Mission::ui);
  }
  CITYDRIVE_COPY_BY_FIELDS(Mission, PhotonMatchmakerBehaviour)
  ~Mission() override;

  void StartMission();
  void FinishMission(bool success);
  void ResetMission();
  void DisableMission();
  void HideMission();
  void ShowMission();
  void ClearTargets();

  bool Finished() const { return finished_; }
  bool Started() const { return started_; }
  bool Success() const { return success_; }
  bool Running() const { return started_ && !finished_; }
  bool Available() const { return TimeToUnlock() <= 0 || showAlways; }
  int64_t LastFinishedDate() const;
  void SetLastFinishedDate(int64_t ticks);

  virtual void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger);

  // "{0}_finished" and "{0}_tutorial" with the mission id.
  std::string FinishedDatePrefTag() const;
  std::string TutorialPrefTag() const;
  // Ticks left of the lock, never negative and never more than one lock period.
  int64_t TimeToUnlock() const;
  // The lock period in ticks, saturated.
  int64_t LockTicks() const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  virtual void OnPlayerCarPartStateChanged(CarPart& part, bool isOpened) {}
  virtual void OnMissionStageChanged(Stage stage);
  // Freezes the sun at the time's rotation about x; nothing without a sun.
  virtual void ApplyDayTime(DayTime time);
  // Gives back this mission's freeze of the sun.
  virtual void ResetDayTime();
  virtual bool ShowFirstTimeTutorial();
  virtual void ApplyTarget(engine::SceneObject* target, std::string_view text, bool localized,
                           bool multiple);
  virtual void InitializePhotonPlayer();
  virtual void ManageMissionObject(MissionObject& mo);
  virtual void ManageMissionTrigger(MissionTrigger& trigger);
  virtual void ShowStartTriggers();
  virtual void OnMissionStart() = 0;
  virtual void OnMissionEnd(bool success) = 0;
  virtual void OnReward() = 0;
  virtual void OnMissionReset() = 0;
  virtual void OnMissionDisable() = 0;

  // The newest camera target, or null. Setting null removes and destroys the newest one.
  CameraTarget* camTarget() const;
  void SetCamTarget(CameraTarget* target);
  bool FirstTimeTutorialShown() const;
  void SetFirstTimeTutorialShown(bool shown);
  engine::Routine ResetMissionDelayed(float delay);
  void Log(std::string_view msg) const;
  // Logs "<what> missing" once per mission and what.
  void LogMissingOnce(std::string_view what);
  // The panel when set (logging once when not).
  MissionUI* Panel();
  // Switches the tank of the current car on or off (no fuel burnt during races and online play).
  void SetFuelConsumption(bool on);

 private:
  void UpdateMissionObjects();
  void SubscribeCar();
  void UnsubscribeCar();
  void StopUnlockCountDown();
  engine::Button* TutorialButton(bool includeInactive) const;

  bool finished_ = false;
  bool started_ = false;
  bool success_ = false;
  engine::RoutineHandle unlockRoutine_;
  // The car whose part changes this run listens to, so the finish unsubscribes from that one.
  engine::Ref<CarBehaviour> subscribedCar_;
  std::vector<std::string> loggedMissing_;
  Sun::FreezeId sunFreeze_ = 0;

  // Degrees about x: NIGHT -90, MORNING 9, DAY 90.
  static float DayTimeAngle(DayTime time);
};

}  // namespace game
