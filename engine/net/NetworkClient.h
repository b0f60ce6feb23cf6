// The client side of the protocol, without the scene: the connection's state, the local player
// and its properties, the current room and its players, and the requests the game makes. Poll
// hands each arriving message to the handler as one event after applying it, so a handler reads
// the state as it stood at that message. A second connect while connecting or connected, and a
// room request while one is pending or while in a room, are dropped quietly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/ClientTransport.h"
#include "engine/net/NetCodes.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkRoom.h"
#include "engine/net/WireMessage.h"

namespace engine {

enum class ClientState {
  NOT_CONNECTED,
  CONNECTING,
  ON_MASTER,  // connected, in no room
  JOINING,    // a join or create is pending
  IN_ROOM,
  LEAVING,  // back to the master
  DISCONNECTED,
};
const char* ClientStateName(ClientState state);

struct ClientEvent {
  enum class Kind {
    CONNECTED_TO_MASTER,
    JOIN_RANDOM_FAILED,
    CREATE_ROOM_FAILED,
    JOIN_ROOM_FAILED,
    JOINED_ROOM,
    LEFT_ROOM,
    PLAYER_ENTERED,
    PLAYER_LEFT,
    MASTER_SWITCHED,
    ROOM_PROPERTIES_CHANGED,
    PLAYER_PROPERTIES_CHANGED,
    CONNECTION_FAILED,
    DISCONNECTED,
    // The room's objects are to be cleaned up: after left room or disconnected.
    CLEAN_UP,
    INSTANTIATED,
    DESTROYED,
    REMOTE_CALL,
    SERIALIZED,
  };
  Kind kind = Kind::CONNECTED_TO_MASTER;
  // Entered, left, new master, properties' owner, or the sender of an object, call or stream.
  NetworkPlayer player{};
  ErrorCode code = ErrorCode::OK;
  std::string text{};
  DisconnectCause cause = DisconnectCause::NONE;
  PropertyTable changes{};
  int32_t viewId = 0;
  // Valid during the handler call only.
  const wire::Spawn* spawn = nullptr;
  const std::string* operation = nullptr;
  const std::vector<NetValue>* args = nullptr;
  int32_t tick = 0;
  const std::vector<wire::StreamEntry>* entries = nullptr;
};

struct ConnectTarget {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  int timeoutMs = 5000;
  std::string appId;
  std::string gameVersion;
  // The build's networked content; peers of other versions never share a room.
  int32_t contentVersion = 0;
  std::string userName;
};

struct RoomCreation {
  std::string name;  // empty: the server names it
  PropertyTable customProperties;
  std::vector<std::string> lobbyKeys;
  int maxPlayers = 0;  // 0: no limit of the game's own
  bool open = true;
  bool visible = true;
};

struct LobbyDescriptor {
  LobbyType type = LobbyType::DEFAULT;
  std::string name;
};

class NetworkClient {
 public:
  using TransportFactory = std::function<std::unique_ptr<ClientTransport>()>;
  using Handler = std::function<void(const ClientEvent&)>;

  // `factory` makes a fresh transport for each connect.
  explicit NetworkClient(TransportFactory factory);
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // False (doing nothing) while connecting or connected.
  bool Connect(const ConnectTarget& target);
  // Closes at once; the disconnected event and the clean-up follow on the next poll.
  void Disconnect();
  void Poll(const Handler& handler);
  // Sends what the game queued since the poll.
  void Flush();

  ClientState State() const { return state_; }
  // On the master or in a room (joining and leaving included).
  bool IsConnected() const;
  bool InRoom() const { return state_ == ClientState::IN_ROOM; }
  DisconnectCause LastCause() const { return lastCause_; }

  NetworkPlayer LocalPlayer() const { return NetworkPlayer(local_); }
  // Merged into the local player's table at once, and sent when in a room; kept for the next
  // join otherwise.
  void SetLocalPlayerProperties(const PropertyTable& changes);

  // Room requests: false when dropped (not on the master, or another one pending).
  bool JoinRandomRoom(const PropertyTable& expected, int expectedMaxPlayers, MatchMode mode,
                      const LobbyDescriptor& lobby);
  bool CreateRoom(const RoomCreation& options, const LobbyDescriptor& lobby);
  bool JoinRoom(const std::string& name);
  bool LeaveRoom();

  // Null outside a room.
  const NetworkRoom* Room() const {
    return InRoom() || state_ == ClientState::LEAVING ? &room_ : nullptr;
  }
  bool IsMasterClient() const { return InRoom() && local_->isMaster; }
  NetworkPlayer MasterClient() const;
  NetworkPlayer FindPlayer(int32_t actor) const;
  void SetRoomProperties(const PropertyTable& changes);
  void SetRoomFlag(RoomFlag flag, bool value);

  // Objects, calls and streams, for the service. Each is dropped outside a room.
  // A free view id in the local player's block; 0 when the block is used up.
  int32_t AllocateViewId();
  void ReleaseViewId(int32_t viewId);
  void SendInstantiate(const wire::Spawn& spawn);
  void SendDestroy(int32_t viewId);
  void SendRemoteCall(int32_t viewId, const std::string& operation, RemoteTarget target,
                      const std::vector<NetValue>& args);
  void SendSerialize(int32_t tick, std::vector<wire::StreamEntry> entries);

 private:
  void Send(const wire::WireMessage& message, Delivery delivery = Delivery::RELIABLE);
  void Emit(const Handler& handler, ClientEvent event);
  void Apply(const wire::WireMessage& message, const Handler& handler);
  // Reports a closed connection: connection failed (unless the game asked), disconnected, clean-up.
  void ConnectionEnded(DisconnectCause cause, const Handler& handler);
  void ClearRoom();
  NetworkPlayer PlayerOrDefault(int32_t actor) const;
  // Follows the server's redirect of the pending room request to the server holding the room.
  void FollowRedirect(const wire::Redirect& redirect, const Handler& handler);
  void SendRoomRequest(const wire::WireMessage& request);
  void ForgetRequest();

  TransportFactory factory_;
  std::unique_ptr<ClientTransport> transport_;
  ClientState state_ = ClientState::NOT_CONNECTED;
  ConnectTarget target_;
  DisconnectCause lastCause_ = DisconnectCause::NONE;
  DisconnectCause refusedCause_ = DisconnectCause::NONE;
  // A connection end to report on the next poll (NONE: nothing pending).
  DisconnectCause pendingEnd_ = DisconnectCause::NONE;
  // Counts connects and disconnects, so a poll stops once a handler changed the connection.
  uint64_t generation_ = 0;
  std::shared_ptr<PlayerState> local_;
  NetworkRoom room_;
  std::set<int32_t> ownViews_;
  int32_t nextView_ = 1;
  // The pending room request, kept to ask again where a redirect points.
  std::optional<wire::WireMessage> request_;
  // Sent once the redirect's server welcomes the client.
  std::optional<wire::WireMessage> redirected_;
  // The operation the game asked for, while a redirect serves it (0: none).
  int32_t redirectedFrom_ = 0;
};

}  // namespace engine
