// The room the client is in, as last heard from the server: name, custom properties, lobby
// keys, maximum of players (0 = the server's cap), open and visible flags, and the players in
// join order (rising actor number), the local player included. Read-only: changes go through the
// client, which sends them to the server and applies what the server relays.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkPlayer.h"
#include "engine/net/PropertyTable.h"

namespace engine {

class NetworkRoom {
 public:
  const std::string& Name() const { return name; }
  int PlayerCount() const { return static_cast<int>(players.size()); }
  int MaxPlayers() const { return maxPlayers; }
  bool IsOpen() const { return open; }
  bool IsVisible() const { return visible; }
  const PropertyTable& CustomProperties() const { return properties; }
  const std::vector<std::string>& LobbyKeys() const { return lobbyKeys; }
  int32_t MasterActor() const { return masterActor; }
  std::vector<NetworkPlayer> Players() const;
  // No one (an invalid player) when absent.
  NetworkPlayer FindPlayer(int32_t actor) const;
  // "Room 'name' 2/20 open {...}" for log lines and text forms.
  std::string ToString() const;

 private:
  friend class NetworkClient;

  std::string name;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
  int maxPlayers = 0;
  bool open = true;
  bool visible = true;
  int32_t masterActor = 0;
  std::map<int32_t, std::shared_ptr<PlayerState>> players;
};

}  // namespace engine
