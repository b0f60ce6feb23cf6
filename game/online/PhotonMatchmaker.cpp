/*
 * Builds the property tables, room options and lobby descriptor used for joining and creating, and
 * gives access to the network service. Rooms are described by type and map through one function,
 * so a search and a creation use the same keys and value types.
 */
#include "game/online/PhotonMatchmaker.h"

#include "engine/core/Engine.h"

namespace game {

engine::PropertyTable PhotonMatchmaker::GenerateRoomProperties(RoomType roomType,
                                                               const std::string& map) {
  return {{ROOM_TYPE_PROPERTY, engine::NetValue(static_cast<int32_t>(roomType))},
          {ROOM_MAP_PROPERTY, engine::NetValue(map)}};
}

engine::RoomCreation PhotonMatchmaker::GenerateRoomOptions(RoomType type, const std::string& map,
                                                           uint8_t maxPlayers) {
  engine::RoomCreation options;
  options.customProperties = GenerateRoomProperties(type, map);
  // Names the same two properties that JoinRace searches by; a new search property belongs in both
  // places.
  options.lobbyKeys = {ROOM_TYPE_PROPERTY, ROOM_MAP_PROPERTY};
  options.maxPlayers = maxPlayers;
  return options;
}

engine::LobbyDescriptor PhotonMatchmaker::Lobby() {
  return {engine::LobbyType::ASYNC_RANDOM, ""};
}

std::optional<PhotonRoomHolder> PhotonMatchmaker::Room() {
  // Uses Find, so asking for the room does not bring a service into being, unlike Player, which
  // goes through Service.
  engine::NetworkService* service = engine::NetworkService::Find();
  if (!service || !service->InRoom()) {
    return std::nullopt;
  }
  return PhotonRoomHolder::With(service->CurrentRoom());
}

std::optional<PhotonPlayerHolder> PhotonMatchmaker::Player() {
  engine::NetworkService* service = Service();
  if (!service) {
    return std::nullopt;
  }
  return PhotonPlayerHolder::With(service->LocalPlayer());
}

engine::NetworkSettings& PhotonMatchmaker::Settings() {
  // One object for the process, returned by reference: changes made before Connect are what
  // Connect passes on.
  static engine::NetworkSettings settings;
  return settings;
}

engine::NetworkService* PhotonMatchmaker::Service() {
  if (engine::NetworkService* service = engine::NetworkService::Find()) {
    return service;
  }
  // Current is called only once an engine is known to exist.
  return engine::Engine::TryCurrent() ? &engine::NetworkService::Current() : nullptr;
}

}  // namespace game
