// A street cash machine as a money source: an instant mission whose payout grows with the
// player's charity bonus (read as 0 to 200 percent) and varies by a spread drawn once per scene.
#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "game/missions/Mission.h"

namespace game {

class Bankomat final : public Mission {
 public:
  CITYDRIVE_COMPONENT(Bankomat)

  static constexpr float MAX_CHARITY_BONUS = 200;

  int32_t baseReward = 100;
  int32_t rewardSpread = 10;
  engine::LayerMask playerLayer = engine::LayerMask::Nothing();
  int32_t generatedRewardSpread = 0;

  Bankomat() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    Mission::Fields(v);
    v("baseReward", &Bankomat::baseReward);
    v("rewardSpread", &Bankomat::rewardSpread);
    v("playerLayer", &Bankomat::playerLayer);
  }
  CITYDRIVE_COPY_BY_FIELDS(Bankomat, Mission)

  int32_t Reward() const;
  // The payout for a bonus in percent, computed in single precision.
  static int32_t RewardFor(float charityBonus, int32_t baseReward, int32_t spread);
  // A uniform draw from [-spread, spread); 0 when spread is not above 0.
  static int32_t DrawSpread(int32_t spread);
  void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;

 protected:
  void OnCreated() override;
  void OnMissionStart() override {}
  void OnMissionEnd(bool) override {}
  void OnReward() override;
  void OnMissionReset() override {}
  void OnMissionDisable() override {}
};

}  // namespace game
