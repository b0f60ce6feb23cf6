/*
 * Drives a mission from offer to run to lock and back. The state lies in two flags: both false
 * means waiting, started_ alone means running, finished_ alone means hidden or locked. Each
 * transition sets the flags first and then calls UpdateMissionObjects, which switches the objects
 * and triggers by them. FinishMission stores the finish time, DisableMission counts down the lock
 * derived from it, and ResetMission makes the mission available again. Subclasses join in through
 * the virtual hooks called along the way.
 */
#include "game/missions/Mission.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Button.h"
#include "game/city/GameController.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/interaction/CameraTarget.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/Gasoline.h"
#include "game/interaction/TrunkController.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionObject.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/ownership/TuningController.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/PlayerMoney.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

namespace {

void SetGroupVisible(GUIGroup* group, bool visible) {
  if (group) {
    group->SetVisible(visible);
  }
}

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit to return.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

}  // namespace

Mission::Mission() = default;
Mission::~Mission() = default;

void Mission::OnCreated() {
  money = engine::FindComponent<PlayerMoney>();
  gameController = engine::FindComponent<GameController>();
  sun = engine::FindComponent<Sun>(true);
}

void Mission::OnEnabled() {
  missionObjects.clear();
  // Inactive ones too: ENABLE_OWNED objects are off whenever the mission waits.
  for (MissionObject* mo : engine::FindComponents<MissionObject>(true)) {
    if (!mo->any && mo->owner.Get() == this) {
      missionObjects.emplace_back(mo);
    }
  }
  // Triggers come from this object's children, while the mission objects above may stand anywhere
  // in the scene and are matched by owner.
  missionTriggers.clear();
  for (MissionTrigger* t : Owner().GetComponentsInChildren<MissionTrigger>(true)) {
    missionTriggers.emplace_back(t);
  }
  if (firstTimeTutorial) {
    firstTimeTutorial->SetActive(false);
  }
  // Must come after the lists are filled, because it switches the objects and triggers in them.
  ShowMission();
}

void Mission::OnDisabled() {
  StopAllRoutines();
  unlockRoutine_ = {};
  UnsubscribeCar();
  ResetDayTime();
}

std::string Mission::FinishedDatePrefTag() const {
  return engine::Format("{0}_finished", missionID);
}

std::string Mission::TutorialPrefTag() const {
  return engine::Format("{0}_tutorial", missionID);
}

int64_t Mission::LastFinishedDate() const {
  return ExtendedPrefs::GetLong(FinishedDatePrefTag(), 0);
}

void Mission::SetLastFinishedDate(int64_t ticks) {
  ExtendedPrefs::SetLong(FinishedDatePrefTag(), ticks);
}

int64_t Mission::LockTicks() const {
  // Formed in single precision as stored scenes expect, saturated instead of overflowing.
  float ticks = lockMinutesAfterComplete * static_cast<float>(TICKS_PER_MINUTE);
  if (std::isnan(ticks) || ticks <= 0) {
    return 0;
  }
  // This bound lies just under the int64_t maximum of about 9.22e18, so whatever reaches the cast
  // below fits.
  if (ticks >= 9.2e18f) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(ticks);
}

int64_t Mission::TimeToUnlock() const {
  int64_t lock = LockTicks();
  // With a 30-minute lock and a finish 10 minutes ago, finish + lock - now leaves 20 minutes,
  // which is 12,000,000,000 ticks. Once the lock has passed the result is negative and the clamp
  // makes it 0.
  int64_t left = SaturatedAdd(SaturatedAdd(LastFinishedDate(), lock), -GameTimer::Now());
  // A torn or far-future finish time never locks for more than one period.
  return std::clamp<int64_t>(left, 0, lock);
}

void Mission::Log(std::string_view msg) const {
  if (logs) {
    engine::Log::Info(engine::Format("Mission [{0}] : {1}", Owner().Name(), msg));
  }
}

void Mission::LogMissingOnce(std::string_view what) {
  std::string key(what);
  if (std::find(loggedMissing_.begin(), loggedMissing_.end(), key) != loggedMissing_.end()) {
    return;
  }
  loggedMissing_.push_back(key);
  engine::Log::Warning(engine::Format("Mission [{0}] : no {1}, skipped", Owner().Name(), what));
}

MissionUI* Mission::Panel() {
  if (!ui) {
    LogMissingOnce("mission panel");
  }
  return ui.Get();
}

void Mission::SetFuelConsumption(bool on) {
  kits::CarController* car = gameController ? gameController->CurrentController() : nullptr;
  if (Gasoline* fuel = car ? car->Owner().GetComponentInChildren<Gasoline>(true) : nullptr) {
    fuel->SetEnabled(on);
  }
}

// Not meant for a running mission: both branches clear started_, which ends the run without a
// reward or any finish event.
void Mission::ShowMission() {
  Log("Show");
  StopAllRoutines();
  unlockRoutine_ = {};
  if (Available()) {
    ResetMission();
  } else {
    DisableMission();
  }
  ShowStartTriggers();
}

void Mission::ResetMission() {
  Log("Reset");
  finished_ = started_ = success_ = false;
  UpdateMissionObjects();
  tutorialShown = false;
  OnMissionReset();
}

void Mission::DisableMission() {
  Log("Disable");
  finished_ = true;
  started_ = false;
  UpdateMissionObjects();
  OnMissionDisable();
  // Even a mission that never locks passes through the disabled state first, so OnMissionDisable
  // runs before OnMissionReset.
  if (showAlways) {
    ResetMission();
  } else if (IsActiveAndEnabled()) {
    // Ends an earlier count-down so that two of them never reset the mission in turn. The ticks
    // become seconds for the new one: 12,000,000,000 ticks give 1200.
    StopUnlockCountDown();
    unlockRoutine_ =
        StartRoutine(ResetMissionDelayed(static_cast<float>(TimeToUnlock()) / TICKS_PER_SECOND));
  }
}

void Mission::HideMission() {
  Log("Hide");
  // Set even if the mission was never played: with finished_ true it is neither running nor
  // waiting, so all its objects and triggers go off.
  finished_ = true;
  started_ = false;
  UpdateMissionObjects();
  OnMissionDisable();
  // The lock goes on on the wall clock; ShowMission re-reads it when the other mission ends.
  StopUnlockCountDown();
  UnsubscribeCar();
}

void Mission::StopUnlockCountDown() {
  if (unlockRoutine_) {
    StopRoutine(unlockRoutine_);
    unlockRoutine_ = {};
  }
}

// Turns the start volumes on even during a lock, when ManageMissionTrigger has just switched them
// off, so a player who walks in can be shown the time left. It therefore has to follow the state
// change.
void Mission::ShowStartTriggers() {
  for (const engine::Ref<MissionTrigger>& t : missionTriggers) {
    if (t && t->type == MissionTriggerType::START) {
      t->Owner().SetActive(true);
    }
  }
}

void Mission::UpdateMissionObjects() {
  for (const engine::Ref<MissionObject>& mo : missionObjects) {
    if (mo) {
      ManageMissionObject(*mo);
    }
  }
  for (const engine::Ref<MissionTrigger>& t : missionTriggers) {
    if (t) {
      ManageMissionTrigger(*t);
    }
  }
}

void Mission::ManageMissionObject(MissionObject& mo) {
  bool running = started_ && !finished_;
  bool waiting = !started_ && !finished_;
  mo.Owner().SetActive(mo.type == MissionObjectType::ENABLE_OWNED ? running : waiting);
}

void Mission::ManageMissionTrigger(MissionTrigger& trigger) {
  bool running = started_ && !finished_;
  bool waiting = !started_ && !finished_;
  trigger.Owner().SetActive(trigger.type == MissionTriggerType::FINISH ? running : waiting);
}

engine::Routine Mission::ResetMissionDelayed(float delay) {
  float timer = delay;
  // A delay of 1 runs the loop at 1, 0.5 and 0, so it takes three waits and the last update passes
  // -0.5 to the panel. A delay of 0 still waits one step.
  while (timer >= 0) {
    co_await engine::WaitSeconds{TIMER_UPDATE_TIME};
    timer -= TIMER_UPDATE_TIME;
    if (ui && ui->AttachedMission() == this) {
      ui->OnUpdateLockTimer(timer);
    }
  }
  // Dropped before the reset, so that a hook calling StopUnlockCountDown does not stop the routine
  // it is running in.
  unlockRoutine_ = {};
  ResetMission();
  // Only the panel of this mission swaps its lock timer for the start button.
  if (ui && ui->AttachedMission() == this) {
    SetGroupVisible(ui->enterTimerUI.Get(), false);
    SetGroupVisible(ui->enterUI.Get(), true);
  }
}

void Mission::StartMission() {
  // A second tap (the prompt's and the tutorial's Start) must not restart a run.
  if (Running()) {
    Log("Start ignored: running");
    return;
  }
  StopUnlockCountDown();
  if (!Available()) {
    Log("Start refused: locked");
    return;
  }
  // The tutorial's button calls StartMission again; by then the tutorial counts as shown and the
  // start goes through.
  if (ShowFirstTimeTutorial()) {
    return;
  }
  Log("Start");
  finished_ = false;
  started_ = true;
  success_ = false;
  gameController = engine::FindComponent<GameController>();
  SubscribeCar();
  if (applyDayTime) {
    ApplyDayTime(dayTime);
  }
  InitializePhotonPlayer();
  UpdateMissionObjects();
  // The hook runs after the car, the player record and the objects are set up, so a subclass can
  // already use CarTrunk and its own objects.
  OnMissionStart();
  if (MissionUI* panel = Panel()) {
    panel->UpdateMissionUI();
  }
  onStarted.Invoke(*this);
  GlobalEvents::OnMissionStart(this);
  // An instant mission starts and finishes within this one call, but only after the start
  // listeners have run.
  if (type == Type::INSTANT) {
    FinishMission(true);
  }
}

void Mission::SubscribeCar() {
  // Drops the car of an earlier run first, so a part change is never reported twice or from a car
  // no longer used.
  UnsubscribeCar();
  CarTrunk = nullptr;
  const std::optional<CarManager::Car> current =
      gameController ? gameController->CurrentCar() : std::nullopt;
  if (!current || !current->controller) {
    LogMissingOnce("current car");
    return;
  }
  const CarManager::Car& car = *current;
  CarTrunk = car.controller->Owner().GetComponentInChildren<TrunkController>(true);
  if (car.behaviour) {
    car.behaviour->onCarPartStateChanged.Add(this, &Mission::OnPlayerCarPartStateChanged);
    subscribedCar_ = car.behaviour;
  }
}

void Mission::UnsubscribeCar() {
  if (subscribedCar_) {
    subscribedCar_->onCarPartStateChanged.Remove(this, &Mission::OnPlayerCarPartStateChanged);
  }
  subscribedCar_ = nullptr;
}

// The order matters to listeners: onMissionFinish fires while the mission still counts as running,
// whereas onFinished and the global event come after the reward, the clean-up and the new lock.
void Mission::FinishMission(bool success) {
  Log(std::string("Finish ") + (success ? "True" : "False"));
  onMissionFinish.Invoke();
  finished_ = true;
  started_ = false;
  success_ = success;
  UnsubscribeCar();
  UpdateMissionObjects();
  // Stored for a failed run too, so failing also locks the mission. It must precede
  // DisableMission, which reads the time left from it.
  SetLastFinishedDate(GameTimer::Now());
  if (success) {
    OnReward();
  }
  if (applyDayTime) {
    ResetDayTime();
  }
  ClearTargets();
  OnMissionEnd(success);
  DisableMission();
  if (MissionUI* panel = Panel()) {
    panel->UpdateMissionUI();
  }
  OnMissionStageChanged(Stage::FINISHED);
  onFinished.Invoke(*this);
  GlobalEvents::OnMissionEnd(this, success);
  ShowStartTriggers();
}

void Mission::OnMissionStageChanged(Stage stage) {
  CurrentStage = stage;
  onMissionStageChanged.Invoke(stage, *this);
}

void Mission::OnPlayerInMissionTrigger(MissionTriggerType triggerType, bool inTrigger) {
  MissionUI* panel = Panel();
  if (!panel) {
    return;
  }
  // Passing another mission's offer during a run hands the panel back to the running one, so its
  // Leave button and result still show.
  Mission* running = nullptr;
  if (MissionManager* manager = MissionManager::Instance();
      manager && manager->activeMission && manager->activeMission->Running()) {
    running = manager->activeMission.Get();
  }
  // On leaving with no mission running, this attaches null.
  panel->AttachMission(inTrigger ? this : running);
  if (triggerType == MissionTriggerType::START) {
    SetGroupVisible(panel->enterDialog.Get(), inTrigger);
    SetGroupVisible(panel->nicknameDialog.Get(), inTrigger);
    if (inTrigger) {
      SetGroupVisible(panel->enterUI.Get(), Available());
      SetGroupVisible(panel->enterTimerUI.Get(), !Available());
      if (!Available()) {
        panel->OnUpdateLockTimer(static_cast<float>(TimeToUnlock()) / TICKS_PER_SECOND);
      }
    }
  } else {
    SetGroupVisible(panel->exitDialog.Get(), inTrigger);
  }
}

void Mission::ApplyDayTime(DayTime time) {
  Sun* s = sun.Get();
  if (!s) {
    LogMissingOnce("sun");
    return;
  }
  // Releases a freeze still held from an earlier call; otherwise its id would be overwritten below
  // and could no longer be given back.
  ResetDayTime();
  originSunRotation = s->OwnerTransform().Rotation();
  sunFreeze_ = s->Freeze(engine::Quaternion::Euler(DayTimeAngle(time), 0, 0));
}

void Mission::ResetDayTime() {
  // The sun gives back this mission's freeze only; others still holding it keep theirs.
  if (Sun* s = sun.Get(); s && sunFreeze_ != 0) {
    s->Release(sunFreeze_);
  }
  sunFreeze_ = 0;
}

float Mission::DayTimeAngle(DayTime time) {
  switch (time) {
    case DayTime::NIGHT:
      return -90;
    case DayTime::MORNING:
      return 9;
    case DayTime::DAY:
      return 90;
  }
  // Reached only by a value outside the enum, which then counts as DAY.
  return 90;
}

// The stored flag settles it unless alwaysShowTutorial is set. Then only tutorialShown counts, and
// as ResetMission clears that, the panel appears once per cycle rather than once ever.
bool Mission::FirstTimeTutorialShown() const {
  if (engine::Prefs::Current()->GetInt(TutorialPrefTag(), -1) == 1 && !alwaysShowTutorial) {
    return true;
  }
  return tutorialShown;
}

void Mission::SetFirstTimeTutorialShown(bool shown) {
  engine::Prefs::Current()->SetInt(TutorialPrefTag(), shown ? 1 : -1);
}

engine::Button* Mission::TutorialButton(bool includeInactive) const {
  return firstTimeTutorial
             ? firstTimeTutorial->GetComponentInChildren<engine::Button>(includeInactive)
             : nullptr;
}

// True means the panel was opened and the start has to wait for its button.
bool Mission::ShowFirstTimeTutorial() {
  if (FirstTimeTutorialShown() || !firstTimeTutorial) {
    if (engine::Button* button = TutorialButton(true)) {
      button->onClick.RemoveListener(this, &Mission::StartMission);
    }
    return false;
  }
  Log("Show first time tutorial");
  firstTimeTutorial->SetActive(true);
  if (engine::Button* button = TutorialButton(false)) {
    // Removing before adding keeps a single registration, however often the panel opens.
    button->onClick.RemoveListener(this, &Mission::StartMission);
    button->onClick.AddListener(this, &Mission::StartMission);
  }
  // Marked as soon as the panel opens, not when its button is pressed. Without the mark, the
  // button's StartMission would open the panel again instead of starting.
  SetFirstTimeTutorialShown(true);
  tutorialShown = true;
  return true;
}

// Searches from the back and skips references whose target is already gone.
CameraTarget* Mission::camTarget() const {
  for (auto it = camTargets.rbegin(); it != camTargets.rend(); ++it) {
    if (*it) {
      return it->Get();
    }
  }
  return nullptr;
}

void Mission::SetCamTarget(CameraTarget* target) {
  if (target) {
    if (std::none_of(camTargets.begin(), camTargets.end(),
                     [target](const engine::Ref<CameraTarget>& t) { return t.Get() == target; })) {
      camTargets.emplace_back(target);
    }
    return;
  }
  if (camTargets.empty()) {
    return;
  }
  // Copied first, because pop_back destroys the stored reference.
  engine::Ref<CameraTarget> newest = camTargets.back();
  camTargets.pop_back();
  if (newest) {
    engine::Engine::Current().Destroy(*newest);
  }
}

void Mission::ClearTargets() {
  for (const engine::Ref<CameraTarget>& t : camTargets) {
    if (t) {
      engine::Engine::Current().Destroy(*t);
    }
  }
  camTargets.clear();
}

void Mission::ApplyTarget(engine::SceneObject* target, std::string_view text, bool localized,
                          bool multiple) {
  if (logs) {
    Log(engine::Format("Applying target {0}", target ? target->Name() : std::string("null")));
  }
  // Removes just the newest target, and does so before the null check, so a null target still
  // takes the old pointer away.
  if (camTarget() && !multiple) {
    SetCamTarget(nullptr);
  }
  if (!target) {
    Log("No target to point at");
    return;
  }
  std::string title(text);
  if (localized) {
    if (auto* texts = engine::FindComponent<TextLocalizationManager>()) {
      // The text serves as the lookup key and stays as the title when no translation is found.
      title = texts->GetValue(text).value_or(title);
    }
  }
  SetCamTarget(&CameraTarget::AddTarget(*target, title, true, false));
}

void Mission::InitializePhotonPlayer() {
  PhotonPlayerHolder* player = CurrentPlayer();
  if (!player) {
    LogMissingOnce("local network player");
    return;
  }
  // The car id is set first because the tuning below is looked up by it, and Save comes last so
  // that it covers all the fields.
  player->carId = GameState::DefaultCar();
  player->nickname = GameState::Nickname();
  std::shared_ptr<engine::GameServices> services = engine::GameServices::Current();
  player->googlePlayId =
      services && services->IsAuthenticated() ? services->LocalUserId() : std::string();
  // The stored form, so every peer reads what the garage shows.
  player->tuningState = TuningController::GetTuningState(player->carId).Serialize();
  player->Save();
}

}  // namespace game
