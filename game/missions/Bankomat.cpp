/*
 * Works out and pays the reward of an instant mission. The spread is drawn once at creation and
 * kept, so the sum shown at a trigger and the sum paid at the finish come from the same formula
 * and differ only if the bonus or the base changes in between.
 */
#include "game/missions/Bankomat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "game/core/GameState.h"
#include "game/missions/MissionUI.h"
#include "game/persistence/PlayerMoney.h"

namespace game {

void Bankomat::OnCreated() {
  Mission::OnCreated();
  generatedRewardSpread = DrawSpread(rewardSpread);
}

int32_t Bankomat::DrawSpread(int32_t spread) {
  if (spread <= 0) {
    return 0;
  }
  return engine::Random::Range(-spread, spread);
}

int32_t Bankomat::RewardFor(float charityBonus, int32_t base, int32_t spread) {
  // A damaged stored bonus must not give an absurd or undefined payout.
  float bonus = std::isfinite(charityBonus) ? std::clamp(charityBonus, 0.0f, MAX_CHARITY_BONUS) : 0;
  // With a bonus of 50, base 100 and spread -7 this gives 1.5 * 100 - 7 = 143.
  float factor = bonus / 100.0f + 1.0f;
  float scaled = factor * static_cast<float>(base);
  float total = scaled + static_cast<float>(spread);
  // Converting a float outside the int32_t range is undefined, so the total is bounded first.
  return static_cast<int32_t>(std::clamp(std::trunc(total), -2.0e9f, 2.0e9f));
}

int32_t Bankomat::Reward() const {
  return RewardFor(GameState::CharityBonus(), baseReward, generatedRewardSpread);
}

void Bankomat::OnReward() {
  int32_t paid = Reward();
  if (money) {
    money->AddMoney(paid);
  } else {
    LogMissingOnce("wallet");
  }
  if (ui && ui->finalReward) {
    ui->finalReward->text = std::to_string(paid);
  }
}

void Bankomat::OnPlayerInMissionTrigger(MissionTriggerType triggerType, bool inTrigger) {
  Mission::OnPlayerInMissionTrigger(triggerType, inTrigger);
  if (ui && ui->reward) {
    ui->reward->text = std::to_string(Reward());
  }
}

}  // namespace game
