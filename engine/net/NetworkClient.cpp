/*
 * Runs the client's half of the room protocol as a state machine driven by Poll, which drains the
 * transport, decodes packets and hands them to Apply; that updates state_, room_ and local_ and
 * emits events to the handler. A room request checks state_, moves it on and sends a message, and
 * the server's answer completes or undoes the move. Calls that have no handler at hand leave a
 * connection's end in pendingEnd_ for the next Poll. generation_ changes whenever a connection is
 * opened, replaced or closed, so that Poll abandons events taken from the old one.
 */
#include "engine/net/NetworkClient.h"

#include "engine/core/Log.h"
#include "engine/net/WireCodec.h"

namespace engine {

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::NOT_CONNECTED:
      return "not connected";
    case ClientState::CONNECTING:
      return "connecting";
    case ClientState::ON_MASTER:
      return "on master";
    case ClientState::JOINING:
      return "joining";
    case ClientState::IN_ROOM:
      return "in room";
    case ClientState::LEAVING:
      return "leaving";
    case ClientState::DISCONNECTED:
      return "disconnected";
  }
  // Reached for a value outside the enumerators. The switch has no default label, which lets a
  // compiler warn when a new state lacks a name.
  return "?";
}

// local_ is created once and lives as long as the client; joins and disconnects change its fields
// but don't replace it, so its properties carry over from room to room.
NetworkClient::NetworkClient(TransportFactory factory)
    : factory_(std::move(factory)), local_(std::make_shared<PlayerState>()) {
  local_->actor = NetworkPlayer::NO_ACTOR;
  local_->isLocal = true;
}

// Closes the transport without reporting anything: there is no handler here, so a game that needs
// the disconnected event must call Disconnect and then Poll first.
NetworkClient::~NetworkClient() {
  if (transport_) {
    transport_->Disconnect();
  }
}

// CONNECTING doesn't count, because the server hasn't sent its welcome yet. A redirect keeps the
// state at JOINING, so this stays true while the client moves between servers.
bool NetworkClient::IsConnected() const {
  return state_ == ClientState::ON_MASTER || state_ == ClientState::JOINING ||
         state_ == ClientState::IN_ROOM || state_ == ClientState::LEAVING;
}

// ---- Connection -------------------------------------------------------------------------

bool NetworkClient::Connect(const ConnectTarget& target) {
  if (state_ != ClientState::NOT_CONNECTED && state_ != ClientState::DISCONNECTED) {
    return false;
  }
  target_ = target;
  // A refusal kept from an earlier connection would otherwise replace the real cause when this one
  // ends.
  refusedCause_ = DisconnectCause::NONE;
  local_->userName = target.userName;
  state_ = ClientState::CONNECTING;
  ++generation_;
  transport_ = factory_ ? factory_() : nullptr;
  if (!transport_) {
    Log::Error("net: no transport to connect with");
    transport_.reset();
    // The failure is reported by the next Poll, since no handler is available here. The call still
    // returns true because the attempt was accepted; false is kept for a connect that was dropped.
    pendingEnd_ = DisconnectCause::CANNOT_CONNECT;
    state_ = ClientState::DISCONNECTED;
    return true;
  }
  transport_->Connect(target.host, target.port, target.timeoutMs);
  return true;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::NOT_CONNECTED || state_ == ClientState::DISCONNECTED) {
    return;
  }
  // Disconnect may be called from a handler while Poll is walking its batch; the new generation
  // makes Poll stop before the next event.
  ++generation_;
  if (transport_) {
    transport_->Disconnect();
    transport_.reset();
  }
  lastCause_ = DisconnectCause::CLIENT_DISCONNECT;
  state_ = ClientState::DISCONNECTED;
  // The state is already DISCONNECTED when this returns, but the events wait for Poll, which runs
  // ConnectionEnded with this cause.
  pendingEnd_ = DisconnectCause::CLIENT_DISCONNECT;
  ClearRoom();
  ForgetRequest();
}

// Must run when a connection ends, or a stale redirected_ could be sent and a stale
// redirectedFrom_ would make the next redirect look like a second hop.
void NetworkClient::ForgetRequest() {
  request_.reset();
  redirected_.reset();
  redirectedFrom_ = 0;
}

// All state is reset before the first event, so a handler already sees DISCONNECTED and an empty
// room. This differs from leaving a room, where the room can still be read during the clean-up
// event. After Disconnect the resets run a second time and change nothing further but the
// generation.
void NetworkClient::ConnectionEnded(DisconnectCause cause, const Handler& handler) {
  transport_.reset();
  ++generation_;
  lastCause_ = cause;
  state_ = ClientState::DISCONNECTED;
  ClearRoom();
  ForgetRequest();
  Log::Info(std::string("net: connection ended: ") + DisconnectCauseName(cause));
  if (cause != DisconnectCause::CLIENT_DISCONNECT) {
    ClientEvent failed;
    failed.kind = ClientEvent::Kind::CONNECTION_FAILED;
    failed.cause = cause;
    Emit(handler, std::move(failed));
  }
  Emit(handler, {.kind = ClientEvent::Kind::DISCONNECTED, .cause = cause});
  Emit(handler, {.kind = ClientEvent::Kind::CLEAN_UP});
}

void NetworkClient::Poll(const Handler& handler) {
  if (pendingEnd_ != DisconnectCause::NONE) {
    DisconnectCause cause = pendingEnd_;
    // Cleared before the handlers run, so that a new end they cause is kept for the following Poll
    // instead of being wiped.
    pendingEnd_ = DisconnectCause::NONE;
    ConnectionEnded(cause, handler);
  }
  if (!transport_) {
    return;
  }
  std::vector<TransportEvent> events;
  transport_->Poll(events);
  // Read after ConnectionEnded, whose own increment must not count as a change during this batch.
  uint64_t generation = generation_;
  for (TransportEvent& event : events) {
    // A handler that disconnected or reconnected ends this batch.
    if (generation != generation_) {
      return;
    }
    switch (event.kind) {
      case TransportEvent::Kind::CONNECTED:
        // The hello goes out on every new connection, including the one a redirect opens, because
        // FollowRedirect changes just the host and port in target_.
        Send(wire::Hello{wire::PROTOCOL_VERSION, target_.contentVersion, target_.appId,
                         target_.gameVersion, target_.userName});
        break;
      case TransportEvent::Kind::RECEIVED: {
        wire::DecodeResult decoded = wire::Decode(event.bytes);
        // A packet that can't be decoded is skipped on its own; the connection and the rest of the
        // batch go on.
        if (decoded.status != wire::DecodeStatus::OK) {
          Log::Warning("net: dropped a packet from the server: " + decoded.error);
          break;
        }
        // Events may point into the decoded message, which is destroyed at the end of this case; a
        // handler that needs the spawn, arguments or stream entries later must copy them.
        Apply(*decoded.message, handler);
        break;
      }
      case TransportEvent::Kind::DISCONNECTED: {
        // The server's stated reason, recorded by an earlier Refused message, takes precedence
        // over the transport's cause, which tells just how the link closed.
        DisconnectCause cause =
            refusedCause_ != DisconnectCause::NONE ? refusedCause_ : event.cause;
        ConnectionEnded(cause, handler);
        return;
      }
    }
  }
}

void NetworkClient::Flush() {
  if (transport_) {
    transport_->Flush();
  }
}

// ---- Messages from the server -------------------------------------------------------------

void NetworkClient::Emit(const Handler& handler, ClientEvent event) {
  if (handler) {
    handler(event);
  }
}

NetworkPlayer NetworkClient::PlayerOrDefault(int32_t actor) const {
  return room_.FindPlayer(actor);
}

// The order of the branches matters. Those before the roomTraffic test check the state themselves
// where it matters; those after it are reached just in IN_ROOM or LEAVING, so late room messages
// can't touch a cleared room_. A new room message belongs below that test.
void NetworkClient::Apply(const wire::WireMessage& message, const Handler& handler) {
  using Kind = ClientEvent::Kind;
  bool roomTraffic = state_ == ClientState::IN_ROOM || state_ == ClientState::LEAVING;

  if (std::get_if<wire::Welcome>(&message)) {
    // After a redirect the welcome comes from the second server while the state is still JOINING.
    // The saved request is sent now, and no connected event is emitted, so the game doesn't notice
    // the move.
    if (state_ == ClientState::JOINING && redirected_) {
      Log::Info("net: connected to " + target_.host + ":" + std::to_string(target_.port) +
                ", which holds the room");
      Send(*redirected_);
      redirected_.reset();
    } else if (state_ == ClientState::CONNECTING) {
      state_ = ClientState::ON_MASTER;
      Log::Info("net: connected to " + target_.host + ":" + std::to_string(target_.port));
      Emit(handler, {.kind = Kind::CONNECTED_TO_MASTER});
    }
  } else if (auto* refused = std::get_if<wire::Refused>(&message)) {
    // Just remembered here; the state changes when the transport reports the disconnect and Poll
    // uses this cause.
    refusedCause_ = static_cast<DisconnectCause>(refused->cause);
    Log::Warning("net: the server closed the connection: " + refused->text);
  } else if (auto* joined = std::get_if<wire::Joined>(&message)) {
    if (state_ != ClientState::JOINING) {
      return;
    }
    const wire::RoomSnapshot& snapshot = joined->room;
    room_.name = snapshot.name;
    room_.properties = snapshot.properties;
    room_.lobbyKeys = snapshot.lobbyKeys;
    room_.maxPlayers = snapshot.maxPlayers;
    room_.open = snapshot.open;
    room_.visible = snapshot.visible;
    room_.masterActor = snapshot.masterActor;
    room_.players.clear();
    PropertyTable resync;
    for (const wire::PlayerEntry& entry : joined->players) {
      std::shared_ptr<PlayerState> player;
      if (entry.actor == joined->localActor) {
        // Reuses the existing local state instead of making a new one, since LocalPlayer and the
        // rest of the client work with this object.
        player = local_;
        // Local changes made while the join was on its way go out now.
        if (!(entry.properties == local_->properties)) {
          // Starts from the full local table and adds a none value for each key the server has but
          // the local table lacks. If the server holds a=1, b=2 and the local table holds a=3,
          // then a=3 and b=none are sent.
          resync = local_->properties;
          for (const auto& [key, value] : entry.properties) {
            if (!local_->properties.Has(key)) {
              resync.Set(key, NetValue());
            }
          }
        }
      } else {
        player = std::make_shared<PlayerState>();
        player->properties = entry.properties;
      }
      player->actor = entry.actor;
      player->userName = entry.userName;
      player->inRoom = true;
      player->isMaster = entry.actor == snapshot.masterActor;
      room_.players[entry.actor] = player;
    }
    if (room_.players.count(joined->localActor) == 0) {
      // A server that leaves the joiner out of its own room: the local player is there all
      // the same, so the game always finds itself.
      Log::Warning("net: the server's room list lacks the local actor " +
                   std::to_string(joined->localActor));
      local_->actor = joined->localActor;
      local_->inRoom = true;
      local_->isMaster = joined->localActor == snapshot.masterActor;
      room_.players[joined->localActor] = local_;
    }
    // View ids are built from the actor number, which this join has just assigned, so ids from an
    // earlier room are dropped and numbering restarts.
    ownViews_.clear();
    nextView_ = 1;
    state_ = ClientState::IN_ROOM;
    request_.reset();
    redirectedFrom_ = 0;
    if (!resync.Empty()) {
      // Must follow the loop above, which gives local_ the actor number this message carries.
      Send(wire::SetPlayerProperties{local_->actor, resync});
    }
    Log::Info("net: joined " + room_.ToString() + " as actor " + std::to_string(local_->actor));
    Emit(handler, {.kind = Kind::JOINED_ROOM});
  } else if (auto* redirect = std::get_if<wire::Redirect>(&message)) {
    FollowRedirect(*redirect, handler);
  } else if (auto* failed = std::get_if<wire::OperationFailed>(&message)) {
    if (state_ != ClientState::JOINING) {
      return;
    }
    // State and request are settled before the event goes out, so the handler can start another
    // room request straight away without having it wiped afterwards.
    state_ = ClientState::ON_MASTER;
    // Reports the operation the game asked for. A random join that was redirected is repeated as a
    // join by name; if that fails, redirectedFrom_ still holds JOIN_RANDOM and the game gets
    // JOIN_RANDOM_FAILED.
    int32_t operation = redirectedFrom_ ? redirectedFrom_ : failed->operation;
    redirectedFrom_ = 0;
    request_.reset();
    if (failed->code == static_cast<int32_t>(ErrorCode::VERSION_MISMATCH)) {
      Log::Warning("net: " + failed->text);
    }
    Kind kind = Kind::JOIN_ROOM_FAILED;
    if (operation == static_cast<int32_t>(RoomOperation::JOIN_RANDOM)) {
      kind = Kind::JOIN_RANDOM_FAILED;
    } else if (operation == static_cast<int32_t>(RoomOperation::CREATE)) {
      kind = Kind::CREATE_ROOM_FAILED;
    }
    Emit(handler,
         {.kind = kind, .code = static_cast<ErrorCode>(failed->code), .text = failed->text});
  } else if (std::get_if<wire::Left>(&message)) {
    if (state_ != ClientState::LEAVING) {
      return;
    }
    // Both events precede ClearRoom, while the state is still LEAVING, so handlers can read the
    // room and its players as they clean up. The connected event follows once new room requests
    // are accepted.
    Emit(handler, {.kind = Kind::LEFT_ROOM});
    Emit(handler, {.kind = Kind::CLEAN_UP});
    ClearRoom();
    state_ = ClientState::ON_MASTER;
    Emit(handler, {.kind = Kind::CONNECTED_TO_MASTER});
  } else if (!roomTraffic) {
    if (auto* notice = std::get_if<wire::Notice>(&message)) {
      Log::Warning("net: the server refused a request: " + notice->text);
    }
  } else if (auto* entered = std::get_if<wire::PlayerEntered>(&message)) {
    if (entered->player.actor == local_->actor) {
      return;  // the local player never enters again
    }
    auto player = std::make_shared<PlayerState>();
    player->actor = entered->player.actor;
    player->userName = entered->player.userName;
    player->properties = entered->player.properties;
    player->inRoom = true;
    room_.players[player->actor] = player;
    Emit(handler, {.kind = Kind::PLAYER_ENTERED, .player = NetworkPlayer(player)});
  } else if (auto* left = std::get_if<wire::PlayerLeft>(&message)) {
    auto it = room_.players.find(left->actor);
    // An unknown actor is ignored, and the local player isn't removed this way; it goes out
    // through Left or the end of the connection.
    if (it == room_.players.end() || it->second == local_) {
      return;
    }
    // Keeps the state alive past the erase, which invalidates the iterator and may drop the last
    // other owner; the event still needs it.
    std::shared_ptr<PlayerState> player = it->second;
    room_.players.erase(it);
    player->inRoom = false;
    player->isMaster = false;
    Emit(handler, {.kind = Kind::PLAYER_LEFT, .player = NetworkPlayer(player)});
  } else if (auto* master = std::get_if<wire::MasterSwitched>(&message)) {
    room_.masterActor = master->actor;
    // Recomputes the flag for all players, the local one included, so the former master loses it
    // in the same pass and IsMasterClient is right when the event arrives.
    for (auto& [actor, player] : room_.players) {
      player->isMaster = actor == master->actor;
    }
    Emit(handler, {.kind = Kind::MASTER_SWITCHED, .player = PlayerOrDefault(master->actor)});
  } else if (auto* roomProps = std::get_if<wire::RoomPropertiesChanged>(&message)) {
    room_.properties.Merge(roomProps->changes);
    Emit(handler, {.kind = Kind::ROOM_PROPERTIES_CHANGED,
                   .player = PlayerOrDefault(roomProps->sender),
                   .changes = roomProps->changes});
  } else if (auto* flags = std::get_if<wire::RoomFlagsChanged>(&message)) {
    room_.open = flags->open;
    room_.visible = flags->visible;
  } else if (auto* playerProps = std::get_if<wire::PlayerPropertiesChanged>(&message)) {
    auto it = room_.players.find(playerProps->actor);
    if (it == room_.players.end()) {
      return;
    }
    it->second->properties.Merge(playerProps->changes);
    Emit(handler, {.kind = Kind::PLAYER_PROPERTIES_CHANGED,
                   .player = NetworkPlayer(it->second),
                   .changes = playerProps->changes});
  } else if (auto* instantiated = std::get_if<wire::Instantiated>(&message)) {
    Emit(handler,
         {.kind = Kind::INSTANTIATED,
          .player = PlayerOrDefault(instantiated->owner),
          .viewId = instantiated->spawn.viewIds.empty() ? 0 : instantiated->spawn.viewIds[0],
          .spawn = &instantiated->spawn});
  } else if (auto* destroyed = std::get_if<wire::Destroyed>(&message)) {
    Emit(handler, {.kind = Kind::DESTROYED, .viewId = destroyed->viewId});
  } else if (auto* call = std::get_if<wire::RemoteCallRelayed>(&message)) {
    Emit(handler, {.kind = Kind::REMOTE_CALL,
                   .player = PlayerOrDefault(call->sender),
                   .viewId = call->viewId,
                   .operation = &call->operation,
                   .args = &call->args});
  } else if (auto* stream = std::get_if<wire::Serialized>(&message)) {
    Emit(handler, {.kind = Kind::SERIALIZED,
                   .player = PlayerOrDefault(stream->sender),
                   .tick = stream->tick,
                   .entries = &stream->entries});
  } else if (auto* notice = std::get_if<wire::Notice>(&message)) {
    Log::Warning("net: the server refused a request: " + notice->text);
  } else {
    Log::Warning(std::string("net: dropped a request-type message from the server: ") +
                 wire::MessageName(message.index()));
  }
}

void NetworkClient::FollowRedirect(const wire::Redirect& redirect, const Handler& handler) {
  // A redirect makes sense just while a request is pending, because that request is what gets
  // repeated on the other server.
  if (state_ != ClientState::JOINING || !request_) {
    return;
  }
  if (redirectedFrom_ != 0 || redirect.port <= 0 || redirect.port > 65535) {
    // One hop only: a second redirect means the directory changed under the request.
    Apply(wire::OperationFailed{redirect.operation, static_cast<int32_t>(ErrorCode::ROOM_NOT_FOUND),
                                "room \"" + redirect.roomName + "\" moved while joining"},
          handler);
    return;
  }
  // A create keeps its options but takes the name from the redirect. Both kinds of join become a
  // join by that name, as the room has already been chosen.
  if (auto* create = std::get_if<wire::CreateRoom>(&*request_)) {
    wire::CreateRoom again = *create;
    again.roomName = redirect.roomName;
    redirected_ = again;
  } else {
    redirected_ = wire::JoinRoom{redirect.roomName, local_->properties};
  }
  redirectedFrom_ = redirect.operation;
  Log::Info("net: room \"" + redirect.roomName + "\" is on " + redirect.host + ":" +
            std::to_string(redirect.port) + "; moving there");
  // The old batch ends here: its remaining events belong to the connection left behind.
  ++generation_;
  if (transport_) {
    transport_->Disconnect();
  }
  target_.host = redirect.host;
  target_.port = static_cast<uint16_t>(redirect.port);
  transport_ = factory_ ? factory_() : nullptr;
  if (!transport_) {
    // The state stays JOINING until the next Poll reports the end, so further room requests are
    // still refused.
    pendingEnd_ = DisconnectCause::CANNOT_CONNECT;
    return;
  }
  transport_->Connect(target_.host, target_.port, target_.timeoutMs);
}

// Marks the players as gone before dropping the room, because their states are shared and may
// outlive it. The local player is reset separately and keeps its name and properties for the next
// join.
void NetworkClient::ClearRoom() {
  for (auto& [actor, player] : room_.players) {
    player->inRoom = false;
    player->isMaster = false;
  }
  room_ = NetworkRoom();
  local_->actor = NetworkPlayer::NO_ACTOR;
  local_->inRoom = false;
  local_->isMaster = false;
  ownViews_.clear();
}

// ---- Requests ---------------------------------------------------------------------------

void NetworkClient::Send(const wire::WireMessage& message, Delivery delivery) {
  if (transport_) {
    transport_->Send(wire::Encode(message), delivery);
  }
}

// Callers set JOINING first. The copy in request_ is what FollowRedirect repeats, and zeroing
// redirectedFrom_ allows this request its one redirect.
void NetworkClient::SendRoomRequest(const wire::WireMessage& request) {
  request_ = request;
  redirectedFrom_ = 0;
  Send(request);
}

void NetworkClient::SetLocalPlayerProperties(const PropertyTable& changes) {
  local_->properties.Merge(changes);
  // While JOINING, the change is just merged: the request already carries the older table, and the
  // Joined handling sends the difference.
  if (InRoom()) {
    Send(wire::SetPlayerProperties{local_->actor, changes});
  }
}

bool NetworkClient::JoinRandomRoom(const PropertyTable& expected, int expectedMaxPlayers,
                                   MatchMode mode, const LobbyDescriptor& lobby) {
  if (state_ != ClientState::ON_MASTER) {
    return false;
  }
  // Blocks further room requests until Joined or OperationFailed arrives, or the connection ends.
  state_ = ClientState::JOINING;
  SendRoomRequest(wire::JoinRandom{{static_cast<int32_t>(lobby.type), lobby.name},
                                   expected,
                                   expectedMaxPlayers,
                                   static_cast<int32_t>(mode),
                                   local_->properties});
  return true;
}

bool NetworkClient::CreateRoom(const RoomCreation& options, const LobbyDescriptor& lobby) {
  if (state_ != ClientState::ON_MASTER) {
    return false;
  }
  state_ = ClientState::JOINING;
  SendRoomRequest(wire::CreateRoom{options.name,
                                   {static_cast<int32_t>(lobby.type), lobby.name},
                                   {options.customProperties, options.lobbyKeys, options.maxPlayers,
                                    options.open, options.visible},
                                   local_->properties});
  return true;
}

bool NetworkClient::JoinRoom(const std::string& name) {
  if (state_ != ClientState::ON_MASTER) {
    return false;
  }
  state_ = ClientState::JOINING;
  SendRoomRequest(wire::JoinRoom{name, local_->properties});
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (!InRoom()) {
    return false;
  }
  // From here InRoom is false, so outgoing room messages stop at once, while arriving ones are
  // still applied until the server confirms with Left.
  state_ = ClientState::LEAVING;
  Send(wire::LeaveRoom{});
  return true;
}

NetworkPlayer NetworkClient::MasterClient() const {
  return InRoom() ? room_.FindPlayer(room_.masterActor) : NetworkPlayer();
}

NetworkPlayer NetworkClient::FindPlayer(int32_t actor) const {
  return room_.FindPlayer(actor);
}

void NetworkClient::SetRoomProperties(const PropertyTable& changes) {
  if (!InRoom()) {
    return;
  }
  // Applied locally without waiting for the server, so a read right after this call sees the new
  // values. No event is emitted here.
  room_.properties.Merge(changes);
  Send(wire::SetRoomProperties{changes});
}

void NetworkClient::SetRoomFlag(RoomFlag flag, bool value) {
  if (!InRoom()) {
    return;
  }
  (flag == RoomFlag::OPEN ? room_.open : room_.visible) = value;
  Send(wire::SetRoomFlag{static_cast<int32_t>(flag), value});
}

// Tries each number in the block once, starting at the cursor. Were VIEWS_PER_ACTOR 10, actor 2
// would get 21 to 29; after 9 the cursor becomes 9 % 9 + 1 = 1. The number 0 is skipped. Ids still
// in ownViews_ fail the insert and are passed over.
int32_t NetworkClient::AllocateViewId() {
  if (!InRoom()) {
    return 0;
  }
  for (int tries = 1; tries < VIEWS_PER_ACTOR; ++tries) {
    int32_t n = nextView_;
    nextView_ = nextView_ % (VIEWS_PER_ACTOR - 1) + 1;
    int32_t id = local_->actor * VIEWS_PER_ACTOR + n;
    if (ownViews_.insert(id).second) {
      return id;
    }
  }
  return 0;
}

// The cursor isn't moved back, so a released id is handed out again when the cursor comes round to
// it. Releasing an unknown id does nothing.
void NetworkClient::ReleaseViewId(int32_t viewId) {
  ownViews_.erase(viewId);
}

void NetworkClient::SendInstantiate(const wire::Spawn& spawn) {
  if (InRoom()) {
    Send(wire::Instantiate{spawn});
  }
}

void NetworkClient::SendDestroy(int32_t viewId) {
  if (InRoom()) {
    Send(wire::Destroy{viewId});
  }
}

void NetworkClient::SendRemoteCall(int32_t viewId, const std::string& operation,
                                   RemoteTarget target, const std::vector<NetValue>& args) {
  if (InRoom()) {
    Send(wire::RemoteCall{viewId, operation, static_cast<int32_t>(target), args});
  }
}

void NetworkClient::SendSerialize(int32_t tick, std::vector<wire::StreamEntry> entries) {
  if (InRoom()) {
    // The one message sent as SEQUENCED; the other sends in this class use the default, RELIABLE.
    Send(wire::Serialize{tick, std::move(entries)}, Delivery::SEQUENCED);
  }
}

}  // namespace engine
