// The base of every mission: turns the networking service's callbacks into matchmaker events
// (OnMatchmakerEvent), joins a random room of a type, map and size or creates one when none
// matches, and switches rooms by leaving first. The pending request lives from JoinRace or
// CreateRace until a room is joined, a random join failed, the master is reached with none, or
// the connection ends (so a stale request never hijacks a later join). The local player's
// holder is made once a local player exists and lives for the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/NetCodes.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkReceiver.h"
#include "game/online/MatchmakerEventType.h"
#include "game/online/PhotonPlayerHolder.h"
#include "game/online/RoomType.h"

namespace game {

// What an event carries: the other player, or the disconnect cause.
struct MatchmakerEventArgument {
  engine::NetworkPlayer player;
  engine::DisconnectCause cause = engine::DisconnectCause::NONE;
};

class PhotonMatchmakerBehaviour : public engine::NetworkReceiver {
 public:
  RoomType tempRoomType = RoomType::UNDEFINED;
  std::string tempRoomMap = "map_undefined";
  uint8_t tempMaxPlayers = 0;

  // The local player's holder; null without a service. Its Player follows the current
  // service's local player.
  static PhotonPlayerHolder* CurrentPlayer();

  void Connect(const std::string& version);
  // Also forgets the pending request.
  void Disconnect();
  void JoinFreeRide(const std::string& mapId);
  virtual void JoinRace(RoomType type, const std::string& mapId, uint8_t maxPlayers);
  virtual void CreateRace(RoomType type, const std::string& mapId, uint8_t maxPlayers);

  void OnMatchmakerEvent(MatchmakerEventType e);
  // Every event reaches this; subclasses call the base first.
  virtual void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) {}

 protected:
  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(engine::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(engine::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerEntered(const engine::NetworkPlayer& player) override;
  void OnPlayerLeft(const engine::NetworkPlayer& player) override;
  void OnConnectionFailed(engine::DisconnectCause cause) override;
  void OnDisconnected() override;

 private:
  void ClearPendingRequest();
  // The player's service name for the log, escaped; the actor number when it has none.
  static std::string LogName(const engine::NetworkPlayer& player);
};

}  // namespace game
