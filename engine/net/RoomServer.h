// The room server's core, without sockets: clients, rooms with properties and players, random
// matching, master clients, cached instantiations and the relay of remote calls and streams.
// It trusts no client: each packet is capped, rate-limited and decoded defensively, and each
// request checked against the limits, the sender's membership and its ownership. A malformed
// packet or a flood cuts that one client; a refused request is logged and answered. A transport
// (ENet, or the in-process loopback) feeds it packets and carries out what it sends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/LogThrottle.h"
#include "engine/net/DirectoryListing.h"
#include "engine/net/LocalRoomDirectory.h"
#include "engine/net/NetCodes.h"
#include "engine/net/ServerLimits.h"
#include "engine/net/TokenBucket.h"
#include "engine/net/WireMessage.h"

namespace engine {

using ClientId = uint32_t;

// What the server asks of its transport.
class ServerLink {
 public:
  virtual ~ServerLink() = default;
  virtual void Send(ClientId client, const std::vector<uint8_t>& bytes, Delivery delivery) = 0;
  // The same bytes to every client of `clients`; a transport may share one copy among them.
  virtual void SendToAll(const std::vector<ClientId>& clients, const std::vector<uint8_t>& bytes,
                         Delivery delivery) {
    for (ClientId client : clients) {
      Send(client, bytes, delivery);
    }
  }
  // Closes the connection once what was sent to it has gone out. The server has already
  // forgotten the client and will not report it as closed.
  virtual void Close(ClientId client) = 0;
};

struct ServerSettings {
  ServerLimits limits;
  // Empty: clients of any game version are admitted, and versions never meet in a room.
  std::string requiredGameVersion;
  // 0: clients of any content version are admitted; they never meet in a room either.
  int32_t contentVersion = 0;
  // Operations that may be called remotely, beside those of RemoteCallRegistry.
  std::vector<std::string> remoteCallNames;
  // 0: seeded at random. Random matching picks with it.
  uint32_t randomSeed = 0;
};

class RoomServer {
 public:
  // Seconds on a monotonic clock; the steady clock when empty.
  using Clock = std::function<double()>;

  RoomServer(ServerSettings settings, ServerLink& link, Clock clock = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // A new connection with an id the transport chose and the peer's host text. When the server
  // is full or the address holds its cap of connections, the refusal is sent and closed at once.
  void Accept(ClientId client, std::string_view address);
  void Receive(ClientId client, const uint8_t* data, size_t size);
  // The transport lost the connection.
  void Closed(ClientId client);
  // The transport holds more for the client than the cap allows: the client is told, logged
  // and forgotten (the transport then drops the connection with its queue).
  void Stalled(ClientId client, size_t queuedBytes);

  // Lists the server in `directory` as reached at host:port, and matches across every server
  // listed there. Until then the server matches its own rooms only.
  void UseDirectory(RoomDirectory& directory, std::string host, uint16_t port);
  // Renews the listing about once a second; the transport calls it on every pass.
  void Heartbeat();
  ServerListing OwnListing() const;

  const ServerSettings& Settings() const { return settings_; }
  int ClientCount() const { return static_cast<int>(clients_.size()); }
  int RoomCount() const { return static_cast<int>(rooms_.size()); }

  struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    int32_t masterActor = 0;
    std::vector<int32_t> actors;
    PropertyTable properties;
    int cachedSpawns = 0;
  };
  std::optional<RoomInfo> FindRoom(std::string_view name) const;
  std::vector<std::string> RoomNames() const;

 private:
  struct Member {
    ClientId client = 0;
    int32_t actor = 0;
    std::string userName;
    PropertyTable properties;
  };
  struct CachedSpawn {
    int32_t owner = 0;
    wire::Spawn spawn;
  };
  struct Room {
    std::string name;
    std::string scope;
    int32_t contentVersion = 0;
    wire::Lobby lobby;
    PropertyTable properties;
    std::vector<std::string> lobbyKeys;
    int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    uint64_t sequence = 0;
    std::map<int32_t, Member> members;  // by actor number: join order
    int32_t nextActor = 1;
    int32_t masterActor = 0;
    std::vector<CachedSpawn> spawns;
    std::unordered_map<int32_t, int32_t> viewOwners;
  };
  struct Client {
    ClientId id = 0;
    std::string address;
    bool greeted = false;
    std::string scope;  // app id and game version
    int32_t contentVersion = 0;
    std::string userName;
    Room* room = nullptr;
    int32_t actor = 0;
    TokenBucket messages;
    TokenBucket bytes;
    double windowStart = 0;
    int droppedInWindow = 0;
    int loggedInWindow = 0;
  };

  void Handle(Client& c, wire::Hello& m);
  void Handle(Client& c, wire::JoinRandom& m);
  void Handle(Client& c, wire::CreateRoom& m);
  void Handle(Client& c, wire::JoinRoom& m);
  void Handle(Client& c, wire::LeaveRoom& m);
  void Handle(Client& c, wire::SetRoomProperties& m);
  void Handle(Client& c, wire::SetPlayerProperties& m);
  void Handle(Client& c, wire::SetRoomFlag& m);
  void Handle(Client& c, wire::Instantiate& m);
  void Handle(Client& c, wire::Destroy& m);
  void Handle(Client& c, wire::RemoteCall& m);
  void Handle(Client& c, wire::Serialize& m);
  template <class M>
  void Handle(Client& c, M& m);  // a server-to-client message: not a request

  // Checks shared by the handlers; each names the first problem, or nothing when fine.
  std::optional<std::string> CheckName(std::string_view what, const std::string& name,
                                       bool allowEmpty) const;
  std::optional<std::string> CheckTable(std::string_view what, const PropertyTable& table) const;
  std::optional<std::string> CheckValues(std::string_view what, const std::vector<NetValue>& values,
                                         int maxCount) const;
  bool RoomOperationAllowed(Client& c, RoomOperation op, const PropertyTable& playerProperties);
  bool InRoom(Client& c, const char* request);
  bool RemoteCallAllowed(std::string_view operation) const;

  void Join(Client& c, Room& room, PropertyTable playerProperties);
  void RemoveFromRoom(Client& c, bool tellLeaver);
  Room* PickRandom(const Client& c, const wire::JoinRandom& m);
  // A room of another server, as the directory lists it.
  struct RemoteRoom {
    std::string host;
    int32_t port = 0;
    std::string name;
  };
  std::optional<RemoteRoom> PickRemote(const Client& c, const wire::JoinRandom& m);
  ListedRoom Listing(const Room& room) const;
  // Why `c` cannot join the room, or nothing.
  std::optional<std::pair<ErrorCode, std::string>> JoinProblem(const Client& c,
                                                               const ListedRoom& room) const;
  size_t PickIndex(size_t count, int32_t mode);
  // The server a new room goes to: the least loaded with room to spare, this one unless another
  // is clearly emptier. A server's listed load is up to a heartbeat old, so the rooms sent to it
  // since count as full at once: a burst of creates does not all go to one server.
  ServerListing Placement();
  int RecentlyPlaced(const std::string& serverId, double now);
  void JoinElsewhere(Client& c, wire::JoinRoom& m);
  void SendRedirect(Client& c, RoomOperation op, const std::string& host, int32_t port,
                    const std::string& room);
  std::string UniqueRoomName();

  void Send(const Client& c, const wire::WireMessage& message,
            Delivery delivery = Delivery::RELIABLE);
  // To every member of the room but `except` (0: all).
  void Broadcast(const Room& room, const wire::WireMessage& message, int32_t exceptActor = 0,
                 Delivery delivery = Delivery::RELIABLE);
  // An answer to the client's own request, paid from its rate; false when dropped for want of
  // it (never when `awaited`).
  bool Reply(Client& c, const wire::WireMessage& message, bool awaited);
  void Fail(Client& c, RoomOperation op, ErrorCode code, const std::string& text);
  void Refuse(Client& c, const char* request, ErrorCode code, const std::string& text);
  void Cut(Client& c, DisconnectCause cause, const std::string& why);
  void RefuseProtocol(Client& c, int32_t protocol);
  // Counts a dropped message; true when the client was cut for flooding.
  bool CountDrop(Client& c, double now, const std::string& why);
  std::string Describe(const Client& c) const;

  ServerSettings settings_;
  ServerLink& link_;
  std::vector<ClientId> recipients_;  // of the broadcast being sent, kept for its capacity
  struct Placed {
    double time;
    std::string serverId;
    int players;  // the room's cap: its players follow its creator there
  };
  std::vector<Placed> placed_;  // rooms sent to other servers, for a listing's age
  Clock clock_;
  std::mt19937 random_;
  std::unordered_map<ClientId, std::unique_ptr<Client>> clients_;
  std::unordered_map<std::string, int> connectionsPerAddress_;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
  uint64_t nextRoomSequence_ = 1;
  uint64_t serialPick_ = 0;
  LogThrottle refusedConnections_;
  LocalRoomDirectory localDirectory_;
  RoomDirectory* directory_ = &localDirectory_;
  std::string selfId_ = "local";
  std::string selfHost_;
  uint16_t selfPort_ = 0;
  double lastPublish_ = 0;
  bool listingChanged_ = false;
};

}  // namespace engine
