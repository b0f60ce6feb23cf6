// The messages of the wire protocol, one struct each. Every struct lists its fields once in
// Fields(v), which the codec walks both to encode and to decode, so the two can never disagree.
// A message travels as an array: its type (the index in WireMessage) followed by its fields.
// Requests go client to server, answers and relays server to client.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetValue.h"
#include "engine/net/PropertyTable.h"

namespace engine::wire {

// The wire version: raised whenever a message's layout changes. Every version starts its hello
// with it, so a server tells another version apart from garbage (see PeekHelloProtocol).
constexpr int32_t PROTOCOL_VERSION = 3;

// Parts shared by several messages.
struct Lobby {
  int32_t type = 0;
  std::string name;
  template <class V>
  void Fields(V& v) {
    v(type), v(name);
  }
  bool operator==(const Lobby&) const = default;
};

struct RoomOptions {
  PropertyTable customProperties;
  std::vector<std::string> lobbyKeys;  // the custom keys random matching may compare
  int32_t maxPlayers = 0;              // 0: the server's cap
  bool open = true;
  bool visible = true;
  template <class V>
  void Fields(V& v) {
    v(customProperties), v(lobbyKeys), v(maxPlayers), v(open), v(visible);
  }
  bool operator==(const RoomOptions&) const = default;
};

struct PlayerEntry {
  int32_t actor = 0;
  std::string userName;
  PropertyTable properties;
  template <class V>
  void Fields(V& v) {
    v(actor), v(userName), v(properties);
  }
  bool operator==(const PlayerEntry&) const = default;
};

struct RoomSnapshot {
  std::string name;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
  int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  int32_t masterActor = 0;
  template <class V>
  void Fields(V& v) {
    v(name), v(properties), v(lobbyKeys), v(maxPlayers), v(open), v(visible), v(masterActor);
  }
  bool operator==(const RoomSnapshot&) const = default;
};

// One network identity's values of one serialization tick, in the order they were written.
struct StreamEntry {
  int32_t viewId = 0;
  std::vector<NetValue> values;
  template <class V>
  void Fields(V& v) {
    v(viewId), v(values);
  }
  bool operator==(const StreamEntry&) const = default;
};

// A networked instantiation: the template, the view ids of its identities in tree order, the
// pose, the interest group and the instantiation data.
struct Spawn {
  std::string templateName;
  std::vector<int32_t> viewIds;
  Vector3 position;
  Quaternion rotation;
  int32_t group = 0;
  std::vector<NetValue> data;
  template <class V>
  void Fields(V& v) {
    v(templateName), v(viewIds), v(position), v(rotation), v(group), v(data);
  }
  bool operator==(const Spawn&) const = default;
};

// Client to server.
struct Hello {
  int32_t protocol = PROTOCOL_VERSION;
  // The build's networked content (templates, their data and stream records); 0: unversioned.
  int32_t contentVersion = 0;
  std::string appId;
  std::string gameVersion;
  std::string userName;
  template <class V>
  void Fields(V& v) {
    v(protocol), v(contentVersion), v(appId), v(gameVersion), v(userName);
  }
  bool operator==(const Hello&) const = default;
};

struct JoinRandom {
  Lobby lobby;
  PropertyTable expected;
  int32_t expectedMaxPlayers = 0;  // 0: any
  int32_t matchMode = 0;
  PropertyTable playerProperties;
  template <class V>
  void Fields(V& v) {
    v(lobby), v(expected), v(expectedMaxPlayers), v(matchMode), v(playerProperties);
  }
  bool operator==(const JoinRandom&) const = default;
};

struct CreateRoom {
  std::string roomName;  // empty: the server names it
  Lobby lobby;
  RoomOptions options;
  PropertyTable playerProperties;
  template <class V>
  void Fields(V& v) {
    v(roomName), v(lobby), v(options), v(playerProperties);
  }
  bool operator==(const CreateRoom&) const = default;
};

struct JoinRoom {
  std::string roomName;
  PropertyTable playerProperties;
  template <class V>
  void Fields(V& v) {
    v(roomName), v(playerProperties);
  }
  bool operator==(const JoinRoom&) const = default;
};

struct LeaveRoom {
  template <class V>
  void Fields(V&) {}
  bool operator==(const LeaveRoom&) const = default;
};

struct SetRoomProperties {
  PropertyTable changes;
  template <class V>
  void Fields(V& v) {
    v(changes);
  }
  bool operator==(const SetRoomProperties&) const = default;
};

struct SetPlayerProperties {
  int32_t actor = 0;
  PropertyTable changes;
  template <class V>
  void Fields(V& v) {
    v(actor), v(changes);
  }
  bool operator==(const SetPlayerProperties&) const = default;
};

struct SetRoomFlag {
  int32_t flag = 0;  // RoomFlag
  bool value = false;
  template <class V>
  void Fields(V& v) {
    v(flag), v(value);
  }
  bool operator==(const SetRoomFlag&) const = default;
};

struct Instantiate {
  Spawn spawn;
  template <class V>
  void Fields(V& v) {
    v(spawn);
  }
  bool operator==(const Instantiate&) const = default;
};

struct Destroy {
  int32_t viewId = 0;
  template <class V>
  void Fields(V& v) {
    v(viewId);
  }
  bool operator==(const Destroy&) const = default;
};

struct RemoteCall {
  int32_t viewId = 0;
  std::string operation;
  int32_t target = 0;  // RemoteTarget
  std::vector<NetValue> args;
  template <class V>
  void Fields(V& v) {
    v(viewId), v(operation), v(target), v(args);
  }
  bool operator==(const RemoteCall&) const = default;
};

struct Serialize {
  int32_t tick = 0;
  std::vector<StreamEntry> entries;
  template <class V>
  void Fields(V& v) {
    v(tick), v(entries);
  }
  bool operator==(const Serialize&) const = default;
};

// Server to client.
struct Welcome {
  int32_t clientId = 0;
  template <class V>
  void Fields(V& v) {
    v(clientId);
  }
  bool operator==(const Welcome&) const = default;
};

// The connection is refused; the server closes it after this.
struct Refused {
  int32_t cause = 0;  // DisconnectCause
  std::string text;
  template <class V>
  void Fields(V& v) {
    v(cause), v(text);
  }
  bool operator==(const Refused&) const = default;
};

struct Joined {
  RoomSnapshot room;
  int32_t localActor = 0;
  std::vector<PlayerEntry> players;  // rising actor number, the joiner included
  template <class V>
  void Fields(V& v) {
    v(room), v(localActor), v(players);
  }
  bool operator==(const Joined&) const = default;
};

struct OperationFailed {
  int32_t operation = 0;  // RoomOperation
  int32_t code = 0;       // ErrorCode
  std::string text;
  template <class V>
  void Fields(V& v) {
    v(operation), v(code), v(text);
  }
  bool operator==(const OperationFailed&) const = default;
};

struct Left {
  template <class V>
  void Fields(V&) {}
  bool operator==(const Left&) const = default;
};

struct PlayerEntered {
  PlayerEntry player;
  template <class V>
  void Fields(V& v) {
    v(player);
  }
  bool operator==(const PlayerEntered&) const = default;
};

struct PlayerLeft {
  int32_t actor = 0;
  template <class V>
  void Fields(V& v) {
    v(actor);
  }
  bool operator==(const PlayerLeft&) const = default;
};

struct MasterSwitched {
  int32_t actor = 0;
  template <class V>
  void Fields(V& v) {
    v(actor);
  }
  bool operator==(const MasterSwitched&) const = default;
};

struct RoomPropertiesChanged {
  int32_t sender = 0;
  PropertyTable changes;
  template <class V>
  void Fields(V& v) {
    v(sender), v(changes);
  }
  bool operator==(const RoomPropertiesChanged&) const = default;
};

struct RoomFlagsChanged {
  bool open = true;
  bool visible = true;
  template <class V>
  void Fields(V& v) {
    v(open), v(visible);
  }
  bool operator==(const RoomFlagsChanged&) const = default;
};

struct PlayerPropertiesChanged {
  int32_t actor = 0;
  PropertyTable changes;
  template <class V>
  void Fields(V& v) {
    v(actor), v(changes);
  }
  bool operator==(const PlayerPropertiesChanged&) const = default;
};

struct Instantiated {
  int32_t owner = 0;
  Spawn spawn;
  template <class V>
  void Fields(V& v) {
    v(owner), v(spawn);
  }
  bool operator==(const Instantiated&) const = default;
};

struct Destroyed {
  int32_t viewId = 0;
  template <class V>
  void Fields(V& v) {
    v(viewId);
  }
  bool operator==(const Destroyed&) const = default;
};

struct RemoteCallRelayed {
  int32_t sender = 0;
  int32_t viewId = 0;
  std::string operation;
  std::vector<NetValue> args;
  template <class V>
  void Fields(V& v) {
    v(sender), v(viewId), v(operation), v(args);
  }
  bool operator==(const RemoteCallRelayed&) const = default;
};

struct Serialized {
  int32_t sender = 0;
  int32_t tick = 0;
  std::vector<StreamEntry> entries;
  template <class V>
  void Fields(V& v) {
    v(sender), v(tick), v(entries);
  }
  bool operator==(const Serialized&) const = default;
};

// A request the server refused without closing the connection, for the client's log.
struct Notice {
  int32_t code = 0;  // ErrorCode
  std::string text;
  template <class V>
  void Fields(V& v) {
    v(code), v(text);
  }
  bool operator==(const Notice&) const = default;
};

// The room is on another server: the client connects there and asks again (join-random and
// join-by-name as a join of `roomName`, create as a create of that claimed name).
struct Redirect {
  int32_t operation = 0;  // RoomOperation
  std::string host;
  int32_t port = 0;
  std::string roomName;
  template <class V>
  void Fields(V& v) {
    v(operation), v(host), v(port), v(roomName);
  }
  bool operator==(const Redirect&) const = default;
};

using WireMessage =
    std::variant<Hello, JoinRandom, CreateRoom, JoinRoom, LeaveRoom, SetRoomProperties,
                 SetPlayerProperties, SetRoomFlag, Instantiate, Destroy, RemoteCall, Serialize,
                 Welcome, Refused, Joined, OperationFailed, Left, PlayerEntered, PlayerLeft,
                 MasterSwitched, RoomPropertiesChanged, RoomFlagsChanged, PlayerPropertiesChanged,
                 Instantiated, Destroyed, RemoteCallRelayed, Serialized, Notice, Redirect>;

// Messages with an index below this go client to server.
constexpr size_t FIRST_SERVER_MESSAGE = 12;

// "hello", "join-random", ... for log lines; "unknown" outside the protocol.
const char* MessageName(size_t type);

}  // namespace engine::wire
