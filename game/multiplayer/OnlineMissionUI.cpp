/*
 * Switches the count-down and in-game groups as the attached mission changes stage, after the base
 * panel has handled the same change. The helpers skip an unset group, so a panel may lack either
 * one. The count-down number comes in separately through SetCountdown, which also shows its group.
 */
#include "game/multiplayer/OnlineMissionUI.h"

namespace game {

namespace {

// Switches the group's whole object off, where Hide leaves the hiding to the group itself.
void Deactivate(const engine::Ref<GUIGroup>& group) {
  if (group) {
    group->Owner().SetActive(false);
  }
}

void Hide(const engine::Ref<GUIGroup>& group) {
  if (group) {
    group->Hide();
  }
}

void Show(const engine::Ref<GUIGroup>& group) {
  if (group) {
    group->Show();
  }
}

}  // namespace

std::string OnlineMissionUI::CountdownText(int countDown) {
  return countDown <= 0 ? "GO" : std::to_string(countDown);
}

void OnlineMissionUI::SetCountdown(int countDown) {
  if (countdownUI) {
    countdownUI->Show();
  }
  if (countdownText) {
    countdownText->text = CountdownText(countDown);
  }
}

void OnlineMissionUI::HideCountdown() {
  Hide(countdownUI);
}

void OnlineMissionUI::AttachedMission_onMissionStageChanged(Mission::Stage stage,
                                                            Mission& mission) {
  MissionUI::AttachedMission_onMissionStageChanged(stage, mission);
  switch (stage) {
    case Mission::Stage::DISABLED:
      Hide(finishUI);
      Hide(failUI);
      break;
    case Mission::Stage::STARTED:
      Deactivate(countdownUI);
      Deactivate(gameUI);
      break;
    case Mission::Stage::COUNTDOWN:
      Show(countdownUI);
      Deactivate(gameUI);
      break;
    case Mission::Stage::PLAYING:
      Hide(countdownUI);
      Show(gameUI);
      break;
    // Neither stage touches the two groups here, so a game panel shown in PLAYING is not hidden by
    // this switch at FINISHED.
    case Mission::Stage::CONNECTED:
    case Mission::Stage::FINISHED:
      break;
  }
}

}  // namespace game
