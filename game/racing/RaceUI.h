// The panel of races: the count-down and the lap panel it inherits, the lap timer with
// thousandths against the best lap (-:- while there is none), the lap counter, the place, and a
// live list of the racers of the attached race (single-player races too) with the distance of
// each to the player.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/racing/BaseRace.h"
#include "game/racing/PlayerUI.h"

namespace game {

class RaceUI final : public OnlineMissionUI {
 public:
  CITYDRIVE_COMPONENT(RaceUI)

  engine::Ref<engine::Text> timerMillsText;
  engine::Ref<engine::Text> bestLapText;
  engine::Ref<engine::Text> bestLapMillsText;
  engine::Ref<engine::Text> lapText;
  engine::Ref<engine::Text> placeText;
  engine::Ref<BaseRace> race;
  std::vector<engine::Ref<PlayerUI>> leaderboard;
  engine::Sprite avatarPlaceholder;
  engine::Color defaultColor = engine::Color::White();
  engine::Color playerColor{0, 1, 0, 1};

  RaceUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    OnlineMissionUI::Fields(v);
    v("timerMillsText", &RaceUI::timerMillsText);
    v("bestLapText", &RaceUI::bestLapText);
    v("bestLapMillsText", &RaceUI::bestLapMillsText);
    v("lapText", &RaceUI::lapText);
    v("placeText", &RaceUI::placeText);
    v("avatarPlaceholder", &RaceUI::avatarPlaceholder);
    v("defaultColor", &RaceUI::defaultColor);
    v("playerColor", &RaceUI::playerColor);
  }
  CITYDRIVE_COPY_BY_FIELDS(RaceUI, OnlineMissionUI)

  void OnUpdateLap(int lap, int max);
  void OnUpdatePlace(int place);
  void OnUpdateTimer(float current, float max) override;
  void StartLeaderboardUpdate();
  void StopLeaderboardUpdate();
  void RefreshLeaderboard();

  // "{0}:{1:00}" and ".{0:000}", cut toward zero; a time that is not finite reads 0.
  static std::string WholeText(float seconds);
  static std::string MillsText(float seconds);
  // "{0:0.00}km" above 200 m ahead, else "{0}m" cut toward zero.
  static std::string DistanceText(float metres);

 protected:
  void OnCreated() override;
  void OnAttachedMissionChanged(Mission* newAttachedMission) override;
  void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission& mission) override;

 private:
  engine::Routine ListRoutine();
  void FillRow(PlayerUI& row, size_t place, const RaceCar& car, const RaceCar* player);
};

}  // namespace game
