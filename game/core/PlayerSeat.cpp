/*
 * Searches the scenes on every call, so callers get no cached seat.
 */
#include "game/core/PlayerSeat.h"

#include "engine/core/Engine.h"

namespace game {

PlayerSeat* PlayerSeat::Find() {
  return engine::FindComponent<PlayerSeat>(true);
}

}  // namespace game
