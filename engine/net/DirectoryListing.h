// What a room server tells the room directory about itself: where players reach it, its load
// and, per room, what matching compares. Encoded by the wire codec, so a listing read back from
// the directory is checked like any packet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/PropertyTable.h"
#include "engine/net/WireMessage.h"

namespace engine {

struct ListedRoom {
  std::string name;
  std::string scope;  // app id and game version
  int32_t contentVersion = 0;
  wire::Lobby lobby;
  PropertyTable lobbyProperties;  // the values of the lobby keys only
  std::vector<std::string> lobbyKeys;
  int32_t maxPlayers = 0;  // 0: the server's cap, already applied in `cap`
  int32_t cap = 0;
  int32_t playerCount = 0;
  bool open = true;
  bool visible = true;
  template <class V>
  void Fields(V& v) {
    v(name), v(scope), v(contentVersion), v(lobby), v(lobbyProperties), v(lobbyKeys), v(maxPlayers),
        v(cap), v(playerCount), v(open), v(visible);
  }
  bool operator==(const ListedRoom&) const = default;
};

struct ServerListing {
  std::string id;  // host:port, unique among the servers of one directory
  std::string host;
  int32_t port = 0;
  int32_t load = 0;  // connected players
  int32_t maxClients = 0;
  int32_t rooms = 0;
  int32_t maxRooms = 0;
  std::vector<ListedRoom> listed;
  template <class V>
  void Fields(V& v) {
    v(id), v(host), v(port), v(load), v(maxClients), v(rooms), v(maxRooms), v(listed);
  }
  bool operator==(const ServerListing&) const = default;
};

namespace wire {
std::vector<uint8_t> EncodeListing(const ServerListing& listing);
// None, with the reason in `error`, when the bytes are no listing.
std::optional<ServerListing> DecodeListing(const uint8_t* data, size_t size, std::string& error);
}  // namespace wire

}  // namespace engine
