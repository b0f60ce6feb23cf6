// A player of the networking service: the local one (which exists before any connection) or one
// in the current room. Players compare by actor number, stable for the room's life. A player
// that left keeps its last values; a default-made player is no one (actor 0, no properties).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/PropertyTable.h"

namespace engine {

// The shared record behind NetworkPlayer handles; only the client writes it.
struct PlayerState {
  int32_t actor = 0;
  std::string userName;
  PropertyTable properties;
  bool isLocal = false;
  bool isMaster = false;
  bool inRoom = false;
};

class NetworkPlayer {
 public:
  // Actor number of the local player outside a room.
  static constexpr int32_t NO_ACTOR = -1;

  NetworkPlayer() = default;
  explicit NetworkPlayer(std::shared_ptr<const PlayerState> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  int32_t ActorNumber() const { return state_ ? state_->actor : 0; }
  bool IsLocal() const { return state_ && state_->isLocal; }
  bool IsMasterClient() const { return state_ && state_->isMaster; }
  // False once the player left the room (or for the local player outside one).
  bool InRoom() const { return state_ && state_->inRoom; }
  // The service's own name of the player, for log lines.
  const std::string& UserName() const;
  const PropertyTable& CustomProperties() const;

  bool operator==(const NetworkPlayer& other) const { return ActorNumber() == other.ActorNumber(); }
  // "#2 'name'" for log lines.
  std::string ToString() const;

 private:
  std::shared_ptr<const PlayerState> state_;
};

}  // namespace engine
