// The current room with typed access to the game's room properties. Every member of a room may
// write them, so a value of the wrong type or out of range reads as the default (logged once).
#pragma once

#include <string>

#include "engine/net/NetworkRoom.h"
#include "game/online/RoomType.h"

namespace game {

class PhotonRoomHolder {
 public:
  // The room's service description; null for a holder of no room.
  const engine::NetworkRoom* PhotonRoom = nullptr;
  RoomType type = RoomType::UNDEFINED;
  std::string map;

  static PhotonRoomHolder With(const engine::NetworkRoom* room);

  // Read from the room each time: UNDEFINED and "map_undefined" when absent or malformed.
  RoomType Type() const;
  std::string Map() const;
  // The same reads of a room's property table.
  static RoomType TypeOf(const engine::PropertyTable& properties);
  static std::string MapOf(const engine::PropertyTable& properties);
  void SetType(RoomType value) { type = value; }
  void SetMap(std::string value) { map = std::move(value); }
  // Writes the holder's type and map to the room's properties.
  PhotonRoomHolder& Save();
  // Player count equals the maximum (false without a room).
  bool Full() const;
  // "PhotonRoom={0}, Type={1}, Map={2}".
  std::string ToString() const;
};

}  // namespace game
