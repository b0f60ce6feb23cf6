// The matchmaker's shared constants and static operations: the room property keys, the room
// options and the one lobby every join and creation uses, the current room and the local player,
// and the service settings Connect uses (the app points them at a citydrive-server; with no
// address the embedded loopback server serves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkService.h"
#include "engine/net/PropertyTable.h"
#include "game/online/PhotonPlayerHolder.h"
#include "game/online/PhotonRoomHolder.h"
#include "game/online/RoomType.h"

namespace game {

class PhotonMatchmaker {
 public:
  static constexpr const char* ROOM_TYPE_PROPERTY = "room_type";
  static constexpr const char* ROOM_MAP_PROPERTY = "room_map";
  static constexpr const char* MAP_PROPERTY_UNDEFINED = "map_undefined";
  static constexpr uint8_t MAX_PLAYERS_NO_LIMIT = 0;
  static constexpr uint8_t FREE_RIDE_PLAYERS_COUNT = 20;
  static constexpr const char* FREE_RIDE_MAP = "0000.Free_Ride";
  // The game's version text every client passes to Connect.
  static constexpr const char* GAME_VERSION = "1.0";
  static constexpr size_t MAX_MAP_BYTES = 64;

  static engine::PropertyTable GenerateRoomProperties(RoomType roomType, const std::string& map);
  static engine::RoomCreation GenerateRoomOptions(RoomType type, const std::string& map,
                                                  uint8_t maxPlayers);
  // The asynchronous random lobby (type 3) with no name.
  static engine::LobbyDescriptor Lobby();
  // The current room; none outside a room or without a service.
  static std::optional<PhotonRoomHolder> Room();
  // The local player; none without a service.
  static std::optional<PhotonPlayerHolder> Player();

  // One application id, no region, no address (the embedded server) unless the app sets one.
  static engine::NetworkSettings& Settings();
  // The service of the current engine (added on first use); null without an engine.
  static engine::NetworkService* Service();
};

}  // namespace game
