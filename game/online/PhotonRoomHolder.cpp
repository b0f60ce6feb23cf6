/*
 * Reads a room's type and map out of its property table and writes them back. With copies both
 * into fields, while Type and Map look them up again at each call; the static TypeOf and MapOf do
 * the checking for a table from any source. SetType and SetMap change the fields alone, until Save
 * sends both together.
 */
#include "game/online/PhotonRoomHolder.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonMatchmaker.h"

namespace game {

PhotonRoomHolder PhotonRoomHolder::With(const engine::NetworkRoom* room) {
  PhotonRoomHolder holder;
  holder.PhotonRoom = room;
  holder.type = holder.Type();
  holder.map = holder.Map();
  return holder;
}

RoomType PhotonRoomHolder::Type() const {
  return PhotonRoom ? TypeOf(PhotonRoom->CustomProperties()) : RoomType::UNDEFINED;
}

std::string PhotonRoomHolder::Map() const {
  return PhotonRoom ? MapOf(PhotonRoom->CustomProperties())
                    : std::string(PhotonMatchmaker::MAP_PROPERTY_UNDEFINED);
}

RoomType PhotonRoomHolder::TypeOf(const engine::PropertyTable& properties) {
  const engine::NetValue* value = properties.Find(PhotonMatchmaker::ROOM_TYPE_PROPERTY);
  if (!value) {
    return RoomType::UNDEFINED;
  }
  // The round trip finds numbers outside the enumeration: 9 converts to UNDEFINED, which is 0 and
  // not 9, so it is logged. A stored 0 equals its conversion and passes without a warning.
  if (value->Type() != engine::NetValueType::INT ||
      RoomTypeFromInt(value->AsInt()) != static_cast<RoomType>(value->AsInt())) {
    PeerText::WarnOnce("room_type " + value->ToString(), "Room type " + value->ToString());
    return RoomType::UNDEFINED;
  }
  return static_cast<RoomType>(value->AsInt());
}

std::string PhotonRoomHolder::MapOf(const engine::PropertyTable& properties) {
  const engine::NetValue* value = properties.Find(PhotonMatchmaker::ROOM_MAP_PROPERTY);
  if (!value) {
    return PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
  }
  // Over-long text is refused whole before cleaning, so a cut-off map id is not taken for a real
  // one.
  if (value->Type() != engine::NetValueType::TEXT ||
      value->AsText().size() > PhotonMatchmaker::MAX_MAP_BYTES) {
    std::string shown = value->ToString().substr(0, 80);
    PeerText::WarnOnce("room_map " + shown, "Room map " + shown);
    return PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
  }
  return PeerText::Clean(value->AsText(), PhotonMatchmaker::MAX_MAP_BYTES);
}

PhotonRoomHolder& PhotonRoomHolder::Save() {
  engine::NetworkService* service = engine::NetworkService::Find();
  if (!PhotonRoom || !service || !service->InRoom()) {
    engine::Log::Warning("Room properties not saved: not in a room");
    return *this;
  }
  service->SetRoomProperties(PhotonMatchmaker::GenerateRoomProperties(type, map));
  return *this;
}

bool PhotonRoomHolder::Full() const {
  return PhotonRoom && PhotonRoom->PlayerCount() == PhotonRoom->MaxPlayers();
}

std::string PhotonRoomHolder::ToString() const {
  // Prints the holder's own type and map, which may differ from the room's until Save.
  return "PhotonRoom=" + (PhotonRoom ? PhotonRoom->ToString() : std::string("null")) +
         ", Type=" + RoomTypeName(type) + ", Map=" + map;
}

}  // namespace game
