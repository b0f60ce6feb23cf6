/*
 * Binds the panel's widgets to one attached mission. AttachMission moves the event subscriptions
 * from the old mission to the new one, after which stage and timer events switch the preloader and
 * timer groups. UpdateMissionUI picks the running, success or failure group from the mission's
 * flags, and the buttons pass requests back to the mission. Widgets are optional: an unset
 * reference is skipped.
 */
#include "game/missions/MissionUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "game/missions/TimedMission.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

namespace {

void Visible(const engine::Ref<GUIGroup>& group, bool visible) {
  if (group) {
    group->SetVisible(visible);
  }
}

void Hide(const engine::Ref<GUIGroup>& group) {
  if (group) {
    group->Hide();
  }
}

void Deactivate(const engine::Ref<GUIGroup>& group) {
  if (group) {
    group->Owner().SetActive(false);
  }
}

// Converting a float outside the int range is undefined in C++, so the value is clamped to two
// billion either way, and NaN or infinity becomes 0.
int Truncated(float value) {
  if (!std::isfinite(value)) {
    return 0;
  }
  return static_cast<int>(std::clamp(std::trunc(value), -2.0e9f, 2.0e9f));
}

}  // namespace

void MissionUI::OnCreated() {
  Deactivate(mainUI);
  Deactivate(finishUI);
  Deactivate(failUI);
  Deactivate(enterDialog);
  Deactivate(exitDialog);
}

void MissionUI::OnDisabled() {
  OnAttachedMissionChanged(nullptr);
  attachedMission_ = nullptr;
}

void MissionUI::AttachMission(Mission* mission) {
  // Must run before the assignment, because it unsubscribes from whatever AttachedMission still
  // returns. Attaching the same mission again removes and re-adds the handlers, leaving one
  // subscription.
  OnAttachedMissionChanged(mission);
  attachedMission_ = mission;
  // Back to a mission that runs (after passing another offer): its bar and clock come back.
  if (mission && mission->Running()) {
    Visible(mainUI, true);
    if (auto* timed = dynamic_cast<TimedMission*>(mission)) {
      Visible(timerUI, timed->IsTimerActive());
    }
  }
  if (missionTitle && mission) {
    auto* texts = engine::FindComponent<TextLocalizationManager>();
    // Without a text manager, or without an entry for the id, the raw `missionName` is shown.
    missionTitle->text = texts
                             ? texts->GetValue(mission->missionName).value_or(mission->missionName)
                             : mission->missionName;
  }
}

void MissionUI::UpdateMissionUI() {
  Mission* m = AttachedMission();
  if (!m) {
    return;
  }
  // At most one of these three groups is visible; before the start all three are hidden.
  Visible(mainUI, m->Started() && !m->Finished());
  Visible(finishUI, m->Finished() && m->Success());
  Visible(failUI, m->Finished() && !m->Success());
  if (m->Started()) {
    Hide(enterDialog);
  }
  if (m->Finished()) {
    Hide(exitDialog);
  }
}

void MissionUI::OnStartMission() {
  // Hidden before the mission starts, so a timer that the start itself switches on stays visible.
  if (timerUI) {
    timerUI->Owner().SetActive(false);
  }
  if (Mission* m = AttachedMission(); m && !m->Started()) {
    m->StartMission();
  }
}

void MissionUI::OnFinishMission() {
  if (Mission* m = AttachedMission(); m && m->Running()) {
    m->FinishMission(true);
  }
}

void MissionUI::OnExitMission() {
  if (Mission* m = AttachedMission(); m && m->Running()) {
    m->FinishMission(false);
  }
}

// For 125.7 seconds, the minutes are 2 and the remainder 5.7 is cut to 5, giving "2:05".
std::string MissionUI::MinutesText(float seconds) {
  int minutes = Truncated(seconds / 60);
  int rest = Truncated(std::fmod(seconds, 60.0f));
  return engine::Format("{0}:{1:00}", minutes, rest);
}

// 3725 seconds gives 1 hour and a rest of 125, so "1:02:05". Exactly 3600 is not above the limit
// and reads "60:00".
std::string MissionUI::LockText(float seconds) {
  if (seconds > 3600) {
    int hours = Truncated(seconds / 3600);
    float rest = seconds - static_cast<float>(hours) * 3600;
    return engine::Format("{0}:{1:00}:{2:00}", hours, Truncated(rest / 60),
                          Truncated(std::fmod(rest, 60.0f)));
  }
  return MinutesText(seconds);
}

void MissionUI::OnUpdateTimer(float current, float max) {
  if (!timer) {
    return;
  }
  timer->text = MinutesText(current);
  // The gradient is read at the share of time: 30 of 120 gives 0.25. A `max` of zero or less gives
  // 0, and the finite check is needed because clamp lets NaN through.
  float fraction = max > 0 ? current / max : 0;
  timer->color =
      timerGradient.Evaluate(std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f);
}

void MissionUI::OnUpdateLockTimer(float seconds) {
  if (lockTimerText) {
    lockTimerText->text = LockText(seconds);
  }
}

void MissionUI::OnAttachedMissionChanged(Mission* newAttachedMission) {
  if (Mission* old = AttachedMission()) {
    old->onMissionStageChanged.Remove(this, &MissionUI::AttachedMission_onMissionStageChanged);
    if (auto* timed = dynamic_cast<TimedMission*>(old)) {
      timed->onTimerActiveStateChanged.Remove(this, &MissionUI::OnMissionTimedActiveStateChanged);
    }
  }
  if (newAttachedMission) {
    newAttachedMission->onMissionStageChanged.Add(
        this, &MissionUI::AttachedMission_onMissionStageChanged);
    if (auto* timed = dynamic_cast<TimedMission*>(newAttachedMission)) {
      timed->onTimerActiveStateChanged.Add(this, &MissionUI::OnMissionTimedActiveStateChanged);
    }
  }
}

void MissionUI::OnMissionTimedActiveStateChanged(bool isTimerActive) {
  Visible(timerUI, isTimerActive);
}

void MissionUI::AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission&) {
  // Any stage other than these two hides the preloader again.
  Visible(preloaderUI, stage == Mission::Stage::STARTED || stage == Mission::Stage::CONNECTED);
}

}  // namespace game
