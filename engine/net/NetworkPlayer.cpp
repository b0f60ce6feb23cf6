/*
 * Reads a player's name and properties through the shared record, falling back to static empty
 * values so that the returned references stay valid without one.
 */
#include "engine/net/NetworkPlayer.h"

namespace engine {

const std::string& NetworkPlayer::UserName() const {
  static const std::string EMPTY;
  return state_ ? state_->userName : EMPTY;
}

const PropertyTable& NetworkPlayer::CustomProperties() const {
  static const PropertyTable EMPTY;
  return state_ ? state_->properties : EMPTY;
}

std::string NetworkPlayer::ToString() const {
  return "#" + std::to_string(ActorNumber()) + " '" + UserName() + "'";
}

}  // namespace engine
