// The networking service as the game uses it: connect with deployment settings and a game
// version, rooms and their properties, the local and remote players, the master client,
// networked instantiation by template name, remote calls and serialization at a tick rate.
// Pumped from the frame's input step: every callback reaches the enabled receivers there, on the
// main thread, between frames. With no server address it connects to the embedded loopback
// server, started in this process when no other process on the machine runs one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReceiver.h"
#include "engine/net/StreamDelta.h"

namespace engine {

// Where and as whom to connect.
struct NetworkSettings {
  std::string appId = "citydrive";
  std::string region;
  // "host" or "host:port"; empty: the embedded server on this machine's loopback.
  std::string serverAddress;
  int connectTimeoutMs = 5000;
  // The service's own name of the player, for the server's and the game's log lines.
  std::string userName;
};

class NetworkService final : public EngineSystem {
 public:
  static constexpr int DEFAULT_SERIALIZATION_RATE = 10;
  static constexpr int MAX_VIEWS_PER_SPAWN = 16;

  // The current engine's service (added on first use).
  static NetworkService& Current();
  // Null when the current engine has none (or there is no engine).
  static NetworkService* Find();

  NetworkService();
  ~NetworkService() override;

  // The build's content version, sent in every hello below the game's version text: builds whose
  // networked templates or stream records differ never share a room, and a server of one
  // version refuses the other with a clear message. Set once at start-up; 0 until then.
  static void SetContentVersion(int32_t version);
  static int32_t ContentVersion();

  // Where connections go; tests point it at an in-process server. Empty: ENet.
  void SetTransportFactory(NetworkClient::TransportFactory factory);

  // Starts connecting; false (doing nothing) while connecting or connected. "Connected to
  // master" follows, or "connection failed" and "disconnected".
  bool Connect(const NetworkSettings& settings, const std::string& gameVersion);
  // Returns at once; "disconnected" and the clean-up of networked objects follow on a later
  // poll (objects the game destroyed itself are skipped).
  void Disconnect();
  ClientState State() const { return client_.State(); }
  bool IsConnected() const { return client_.IsConnected(); }
  bool InRoom() const { return client_.InRoom(); }
  DisconnectCause LastCause() const { return client_.LastCause(); }

  // The local player exists before any connection; its properties are kept and carried into
  // the next room.
  NetworkPlayer LocalPlayer() const { return client_.LocalPlayer(); }
  void SetLocalPlayerProperties(const PropertyTable& changes);

  // Room requests: false when dropped quietly (not on the master, or one is pending).
  bool JoinRandomRoom(const PropertyTable& expected, int expectedMaxPlayers,
                      MatchMode mode = MatchMode::RANDOM, const LobbyDescriptor& lobby = {});
  bool CreateRoom(const RoomCreation& options, const LobbyDescriptor& lobby = {});
  bool JoinRoom(const std::string& name);
  bool LeaveRoom();

  // Null outside a room.
  const NetworkRoom* CurrentRoom() const { return client_.Room(); }
  void SetRoomProperties(const PropertyTable& changes);
  void SetRoomOpen(bool open);
  void SetRoomVisible(bool visible);
  bool IsMasterClient() const { return client_.IsMasterClient(); }
  NetworkPlayer MasterClient() const { return client_.MasterClient(); }
  // The room's player with that actor number; no one when absent.
  NetworkPlayer FindPlayer(int32_t actor) const { return client_.FindPlayer(actor); }

  // Instantiates the template on every client of the room, late joiners included, owned by the
  // local player. The receivers of the new object hear "instantiated" before this returns.
  // Null, with a log line, outside a room or for an unknown template.
  SceneObject* Instantiate(std::string_view templateName, const Vector3& position,
                           const Quaternion& rotation, int32_t group = 0,
                           std::vector<NetValue> data = {});

  // Serialization ticks per second of real time; default 10.
  void SetSerializationRate(int ticksPerSecond);
  int SerializationRate() const { return serializationRate_; }

  // Null when no live identity has that view id.
  NetworkIdentity* FindIdentity(int32_t viewId) const;

  // The client underneath, for tools and tests.
  const NetworkClient& Client() const { return client_; }

  void OnInput() override;
  // Sends what the frame's hooks queued, so calls and properties never wait a frame.
  void OnEndOfFrame() override;

  // For identities.
  void Register(NetworkIdentity& identity);
  void IdentityDestroyed(NetworkIdentity& identity);
  void SendRemoteCall(const NetworkIdentity& identity, std::string_view operation,
                      RemoteTarget target, std::vector<NetValue> args);

 private:
  struct Spawned {
    Ref<SceneObject> object;
    int32_t owner = 0;
    std::vector<int32_t> viewIds;
  };

  void Handle(const ClientEvent& event);
  template <class F>
  void Broadcast(const char* what, F&& call);
  SceneObject* Spawn(const wire::Spawn& spawn, const NetworkPlayer& owner, bool mine);
  void DestroySpawned(int32_t rootViewId);
  void DestroySpawnedOf(int32_t actor);
  void CleanUp();
  void RunRemoteCall(const ClientEvent& event);
  void ReadStreams(const ClientEvent& event);
  void WriteStreams();

  NetworkClient client_;
  NetworkClient::TransportFactory factory_;
  int serializationRate_ = DEFAULT_SERIALIZATION_RATE;
  double nextTickTime_ = 0;
  int32_t tick_ = 0;
  std::map<int32_t, Ref<NetworkIdentity>> identities_;
  std::map<int32_t, Spawned> spawned_;  // by root view id
  // The last tick read per view, with the sender that wrote it.
  std::unordered_map<int32_t, std::pair<int32_t, int32_t>> lastTicks_;
  StreamDelta streams_;  // only what changed goes out; what comes in is completed
};

}  // namespace engine
