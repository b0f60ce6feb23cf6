// The panel of missions run against other drivers: the mission panel plus the count-down shown
// before a start. Races write the count-down into countdownText.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionUI.h"
#include "game/ui/GUIGroup.h"

namespace game {

class OnlineMissionUI : public MissionUI {
 public:
  CITYDRIVE_COMPONENT(OnlineMissionUI)

  engine::Ref<GUIGroup> countdownUI;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<GUIGroup> gameUI;

  OnlineMissionUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    MissionUI::Fields(v);
    v("countdownUI", &OnlineMissionUI::countdownUI);
    v("countdownText", &OnlineMissionUI::countdownText);
    v("gameUI", &OnlineMissionUI::gameUI);
  }
  CITYDRIVE_COPY_BY_FIELDS(OnlineMissionUI, MissionUI)

  // "GO" at 0 or less, else the number; the count-down group shows while it counts.
  void SetCountdown(int countDown);
  void HideCountdown();
  static std::string CountdownText(int countDown);
};

}  // namespace game
