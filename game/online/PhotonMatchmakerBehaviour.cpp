/*
 * Runs matchmaking as a chain of requests and callbacks. A join or creation is stored in the temp
 * fields, then sent to the service; if no room matches, OnJoinRandomFailed creates one from the
 * same fields. Joining while in a room leaves it first, and the stored request is taken up again
 * in OnConnectedToMaster. Results go out through OnMatchmakerEvent, and the fields are reset when
 * a room is joined or the connection ends, so an old request is not repeated.
 */
#include "game/online/PhotonMatchmakerBehaviour.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonMatchmaker.h"

namespace game {

namespace {

constexpr const char* EMPTY_REQUEST = "Failed to join room. Empty temp state! Exit matchmaker.";

// The local player's holder together with the service it was made for, so that a change of service
// can be noticed.
struct LocalHolder {
  std::optional<PhotonPlayerHolder> holder;
  const engine::NetworkService* service = nullptr;
};

LocalHolder& Local() {
  static LocalHolder local;
  return local;
}

}  // namespace

PhotonPlayerHolder* PhotonMatchmakerBehaviour::CurrentPlayer() {
  engine::NetworkService* service = PhotonMatchmaker::Service();
  if (!service) {
    return nullptr;
  }
  LocalHolder& local = Local();
  if (!local.holder) {
    local.holder = PhotonPlayerHolder::With(service->LocalPlayer());
  } else if (local.service != service) {
    // A new engine (a new game session) has its own local player; the values carry over.
    local.holder->Player = service->LocalPlayer();
  }
  // Must follow the comparison above, which needs the previous service.
  local.service = service;
  // Points into static storage, so the address stays the same across calls and services.
  return &*local.holder;
}

void PhotonMatchmakerBehaviour::Connect(const std::string& version) {
  if (engine::NetworkService* service = PhotonMatchmaker::Service()) {
    service->Connect(PhotonMatchmaker::Settings(), version);
  }
}

void PhotonMatchmakerBehaviour::Disconnect() {
  // Cleared first so that a later connection to the master does not find the abandoned request and
  // join with it.
  ClearPendingRequest();
  if (engine::NetworkService* service = engine::NetworkService::Find()) {
    service->Disconnect();
  }
}

// The argument is ignored: each free ride searches with the same undefined map and a limit of 20
// players.
void PhotonMatchmakerBehaviour::JoinFreeRide(const std::string&) {
  JoinRace(RoomType::FREE_RIDE, PhotonMatchmaker::MAP_PROPERTY_UNDEFINED,
           PhotonMatchmaker::FREE_RIDE_PLAYERS_COUNT);
}

void PhotonMatchmakerBehaviour::JoinRace(RoomType type, const std::string& mapId,
                                         uint8_t maxPlayers) {
  engine::Log::Info("Joining race " + RoomTypeName(type) + " map " + mapId);
  tempRoomType = type;
  // `mapId` can be a reference to `tempRoomMap` itself, as when OnConnectedToMaster repeats a
  // request; the field must keep its value until the properties are built below.
  tempRoomMap = mapId;
  tempMaxPlayers = maxPlayers;
  engine::NetworkService* service = PhotonMatchmaker::Service();
  if (!service) {
    return;
  }
  // The request stays in the temp fields while the room is left. No join is sent here;
  // OnConnectedToMaster calls this method again with the stored values.
  if (service->InRoom()) {
    OnMatchmakerEvent(MatchmakerEventType::SWITCH_ROOM_STARTED);
    service->LeaveRoom();
    return;
  }
  service->JoinRandomRoom(PhotonMatchmaker::GenerateRoomProperties(type, mapId), maxPlayers,
                          engine::MatchMode::RANDOM, PhotonMatchmaker::Lobby());
}

void PhotonMatchmakerBehaviour::CreateRace(RoomType type, const std::string& mapId,
                                           uint8_t maxPlayers) {
  engine::Log::Info("Creating race " + RoomTypeName(type) + " map " + mapId);
  tempRoomType = type;
  tempRoomMap = mapId;
  tempMaxPlayers = maxPlayers;
  if (engine::NetworkService* service = PhotonMatchmaker::Service()) {
    service->CreateRoom(PhotonMatchmaker::GenerateRoomOptions(type, mapId, maxPlayers),
                        PhotonMatchmaker::Lobby());
  }
}

void PhotonMatchmakerBehaviour::OnMatchmakerEvent(MatchmakerEventType e) {
  OnMatchmakerEvent(e, MatchmakerEventArgument{});
}

// UNDEFINED as the room type is what marks "no request": the callbacks test only that field, not
// the map or the player count.
void PhotonMatchmakerBehaviour::ClearPendingRequest() {
  tempRoomType = RoomType::UNDEFINED;
  tempRoomMap = PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
  tempMaxPlayers = 0;
}

std::string PhotonMatchmakerBehaviour::LogName(const engine::NetworkPlayer& player) {
  const std::string& name = player.UserName();
  // A player without a name is shown by number, for example "#3". A name is cut to the byte cap
  // before escaping, so the logged text can be longer than the cap.
  return name.empty() ? "#" + std::to_string(player.ActorNumber())
                      : PeerText::ForLog(PeerText::Clean(name, PhotonPlayerHolder::MAX_NAME_BYTES));
}

void PhotonMatchmakerBehaviour::OnConnectedToMaster() {
  engine::Log::Info("Connected to master");
  OnMatchmakerEvent(MatchmakerEventType::CONNECTED);
  // A pending request comes from a JoinRace made before the connection was up or while another
  // room was being left. Without one there is nothing to join, which is reported as a failure.
  if (tempRoomType != RoomType::UNDEFINED) {
    JoinRace(tempRoomType, tempRoomMap, tempMaxPlayers);
    return;
  }
  engine::Log::Info(EMPTY_REQUEST);
  ClearPendingRequest();
  OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
}

void PhotonMatchmakerBehaviour::OnJoinRandomFailed(engine::ErrorCode, const std::string&) {
  if (tempRoomType != RoomType::UNDEFINED) {
    engine::Log::Info("Failed to join room. " + RoomTypeName(tempRoomType) + " map " + tempRoomMap);
    // Finding no room is the normal way to a new one: the same type, map and limit are used to
    // create it.
    CreateRace(tempRoomType, tempRoomMap, tempMaxPlayers);
  } else {
    engine::Log::Info(EMPTY_REQUEST);
    OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
  }
  // Comes after CreateRace, which reads `tempRoomMap` by reference. With the fields reset, a
  // failed creation is not followed by another attempt from here.
  ClearPendingRequest();
}

void PhotonMatchmakerBehaviour::OnCreateRoomFailed(engine::ErrorCode, const std::string&) {
  engine::Log::Info("Failed to create room. Exit matchmaker.");
  OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_CREATE_ROOM);
}

void PhotonMatchmakerBehaviour::OnJoinedRoom() {
  engine::Log::Info("Room joined");
  // Reset before the event, so a new request started by its handler is not wiped; the two
  // connection-loss callbacks below keep the same order.
  ClearPendingRequest();
  OnMatchmakerEvent(MatchmakerEventType::ROOM_JOINED);
}

void PhotonMatchmakerBehaviour::OnLeftRoom() {
  engine::Log::Info("Left room");
}

void PhotonMatchmakerBehaviour::OnPlayerEntered(const engine::NetworkPlayer& player) {
  engine::Log::Info("Player connected " + LogName(player));
  OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED, {player, {}});
}

void PhotonMatchmakerBehaviour::OnPlayerLeft(const engine::NetworkPlayer& player) {
  engine::Log::Info("Player disconnected " + LogName(player));
  OnMatchmakerEvent(MatchmakerEventType::PLAYER_DISCONNECTED, {player, {}});
}

void PhotonMatchmakerBehaviour::OnConnectionFailed(engine::DisconnectCause cause) {
  ClearPendingRequest();
  // The player part of the argument stays empty, since only the cause is known here; the player
  // events above fill the other half.
  OnMatchmakerEvent(MatchmakerEventType::CONNECTION_LOST, {{}, cause});
  engine::Log::Info("Connection fail");
}

void PhotonMatchmakerBehaviour::OnDisconnected() {
  engine::Log::Info("Disconnected");
  ClearPendingRequest();
  OnMatchmakerEvent(MatchmakerEventType::DISCONNECTED);
}

}  // namespace game
