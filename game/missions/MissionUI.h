// The mission panel: the enter prompt at a start volume (or the lock count-down of a locked
// mission), the running, success and failure groups, the mission timer and the reward texts,
// and the start, finish and leave buttons. It shows one mission, the attached one; with none
// attached the update and the three buttons do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Text.h"
#include "game/missions/Mission.h"
#include "game/ui/GUIGroup.h"

namespace game {

class MissionUI : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(MissionUI)

  engine::Ref<GUIGroup> enterDialog;
  engine::Ref<GUIGroup> exitDialog;
  engine::Ref<GUIGroup> nicknameDialog;
  engine::Ref<GUIGroup> enterUI;
  engine::Ref<GUIGroup> enterTimerUI;
  engine::Ref<engine::Text> lockTimerText;
  engine::Ref<GUIGroup> preloaderUI;
  engine::Ref<GUIGroup> mainUI;
  engine::Ref<GUIGroup> finishUI;
  engine::Ref<GUIGroup> failUI;
  engine::Ref<GUIGroup> timerUI;
  engine::Ref<engine::Text> timer;
  engine::Gradient timerGradient;
  engine::Ref<engine::Text> reward;
  engine::Ref<engine::Text> finalReward;
  // The attached mission's name (its `missionName` as a text id), shown in the enter prompt.
  engine::Ref<engine::Text> missionTitle;

  MissionUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("enterDialog", &MissionUI::enterDialog);
    v("exitDialog", &MissionUI::exitDialog);
    v("nicknameDialog", &MissionUI::nicknameDialog);
    v("enterUI", &MissionUI::enterUI);
    v("enterTimerUI", &MissionUI::enterTimerUI);
    v("lockTimerText", &MissionUI::lockTimerText);
    v("preloaderUI", &MissionUI::preloaderUI);
    v("mainUI", &MissionUI::mainUI);
    v("finishUI", &MissionUI::finishUI);
    v("failUI", &MissionUI::failUI);
    v("timerUI", &MissionUI::timerUI);
    v("timer", &MissionUI::timer);
    v("timerGradient", &MissionUI::timerGradient);
    v("reward", &MissionUI::reward);
    v("finalReward", &MissionUI::finalReward);
    v("missionTitle", &MissionUI::missionTitle);
  }
  CITYDRIVE_COPY_BY_FIELDS(MissionUI, engine::Component)

  Mission* AttachedMission() const { return attachedMission_.Get(); }
  void AttachMission(Mission* mission);

  virtual void UpdateMissionUI();
  virtual void OnStartMission();
  virtual void OnFinishMission();
  virtual void OnExitMission();
  virtual void OnUpdateTimer(float current, float max);
  virtual void OnUpdateLockTimer(float timer);
  virtual void OnAttachedMissionChanged(Mission* newAttachedMission);
  virtual void OnMissionTimedActiveStateChanged(bool isTimerActive);
  virtual void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission& mission);

  // "{0}:{1:00}" for seconds, truncated toward zero (-0.5 reads "0:00").
  static std::string MinutesText(float seconds);
  // "{0}:{1:00}:{2:00}" above an hour, else MinutesText.
  static std::string LockText(float seconds);

 protected:
  void OnCreated() override;
  // Lets go of the attached mission, whose events would otherwise reach a panel that is gone.
  void OnDisabled() override;

 private:
  engine::Ref<Mission> attachedMission_;
};

}  // namespace game
