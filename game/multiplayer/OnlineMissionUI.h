// The panel of missions run against other drivers: the mission panel plus the count-down shown
// before a start and the in-game panel, switched with the attached mission's stages. Races
// write the count-down into countdownText.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionUI.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

class OnlineMissionUI : public MissionUI {
 public:
  CITYDRIVE_COMPONENT(OnlineMissionUI)

  engine::Ref<GUIGroup> countdownUI;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<GUIGroup> gameUI;
  // The picture of a player who has none.
  engine::Ref<engine::Image> avatarPlaceholder;
  // Rows of other players, and of the local player.
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color playerColor{0, 1, 0, 1};
  engine::Ref<TextLocalizationManager> localization;

  OnlineMissionUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    MissionUI::Fields(v);
    v("countdownUI", &OnlineMissionUI::countdownUI);
    v("countdownText", &OnlineMissionUI::countdownText);
    v("gameUI", &OnlineMissionUI::gameUI);
    v("avatarPlaceholder", &OnlineMissionUI::avatarPlaceholder);
    v("defaultColor", &OnlineMissionUI::defaultColor);
    v("playerColor", &OnlineMissionUI::playerColor);
    v("localization", &OnlineMissionUI::localization);
  }
  CITYDRIVE_COPY_BY_FIELDS(OnlineMissionUI, MissionUI)

  // "GO" at 0 or less, else the number; the count-down group shows while it counts.
  void SetCountdown(int countDown);
  void HideCountdown();
  static std::string CountdownText(int countDown);

  void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission& mission) override;
};

}  // namespace game
