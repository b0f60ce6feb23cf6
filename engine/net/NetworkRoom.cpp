/*
 * Makes player handles and a log text from the room's state; the handles share the player records,
 * so they show later changes and keep a record alive after it leaves the map.
 */
#include "engine/net/NetworkRoom.h"

namespace engine {

std::vector<NetworkPlayer> NetworkRoom::Players() const {
  std::vector<NetworkPlayer> out;
  out.reserve(players.size());
  for (const auto& [actor, state] : players) {
    out.emplace_back(state);
  }
  return out;
}

NetworkPlayer NetworkRoom::FindPlayer(int32_t actor) const {
  auto it = players.find(actor);
  return it == players.end() ? NetworkPlayer() : NetworkPlayer(it->second);
}

std::string NetworkRoom::ToString() const {
  return "Room '" + name + "' " + std::to_string(PlayerCount()) + "/" + std::to_string(maxPlayers) +
         (open ? " open " : " closed ") + properties.ToString();
}

}  // namespace engine
