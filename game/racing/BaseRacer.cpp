/*
 * Gives each racer its nickname once, at construction: a random one for computer drivers, the
 * stored one for the player.
 */
#include "game/racing/BaseRacer.h"

#include "engine/core/Random.h"
#include "game/core/GameState.h"

namespace game {

AIRacer::AIRacer() {
  nickname_ = RANDOM_NAMES[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(RANDOM_NAMES.size())))];
}

PlayerRacer::PlayerRacer() {
  nickname_ = GameState::Nickname();
}

}  // namespace game
