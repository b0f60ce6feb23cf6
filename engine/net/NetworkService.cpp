/*
 * Joins the network client to the scene. Each frame it polls the client, turns the events into
 * receiver callbacks, spawned or destroyed objects, remote calls and stream reads, then writes the
 * streams of the identities this client owns and flushes. identities_ maps a view id to its
 * identity; spawned_ maps the first view id of an instantiation to its object, owner and ids.
 * lastTicks_ and streams_ hold the stream history of each view and are cleared on joining a room
 * and on clean-up. Hooks may make or destroy objects, so components are gathered as Refs before
 * the hooks are called.
 */
#include "engine/net/NetworkService.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/net/EnetClientTransport.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

NetworkService& NetworkService::Current() {
  return Engine::Current().GetOrAddSystem<NetworkService>();
}

// Unlike Current(), this does not create the service, and it gives null when no engine is running,
// so callers must check the result.
NetworkService* NetworkService::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetSystem<NetworkService>() : nullptr;
}

namespace {
// Shared by the whole process, while a service belongs to one engine; atomic because engines may
// run on different threads.
std::atomic<int32_t> contentVersion{0};
}  // namespace

void NetworkService::SetContentVersion(int32_t version) {
  contentVersion = version;
}

int32_t NetworkService::ContentVersion() {
  return contentVersion;
}

NetworkService::NetworkService()
    : client_([this]() -> std::unique_ptr<ClientTransport> {
        // Looked up when the client asks for a transport, not when the service is built, so a
        // factory set later applies to the transports made after it.
        if (factory_) {
          return factory_();
        }
        return std::make_unique<EnetClientTransport>();
      }) {}

NetworkService::~NetworkService() = default;

void NetworkService::SetTransportFactory(NetworkClient::TransportFactory factory) {
  factory_ = std::move(factory);
}

// ---- Connection and rooms ---------------------------------------------------------------

bool NetworkService::Connect(const NetworkSettings& settings, const std::string& gameVersion) {
  // A new connection starts only from rest. In any other state the call returns false and leaves
  // the present connection as it is.
  if (client_.State() != ClientState::NOT_CONNECTED &&
      client_.State() != ClientState::DISCONNECTED) {
    return false;
  }
  ConnectTarget target;
  target.appId = settings.appId;
  target.gameVersion = gameVersion;
  target.contentVersion = ContentVersion();
  target.userName = settings.userName;
  target.timeoutMs = settings.connectTimeoutMs;
  target.port = EmbeddedServer::DEFAULT_PORT;
  // With no address the host keeps its default. The embedded server is started, and its port used,
  // only when no factory is set; a custom transport gets DEFAULT_PORT and no server.
  if (settings.serverAddress.empty()) {
    if (!factory_) {
      target.port = EmbeddedServer::EnsureDefault(target.contentVersion);
    }
  } else {
    std::string address = settings.serverAddress;
    // Splits at the last colon: "host:7000" gives host "host" and port 7000. "host:abc" parses as
    // port 0, so it logs a warning and keeps the default port, but the host is still cut to
    // "host".
    size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
      int port = std::atoi(address.c_str() + colon + 1);
      if (port <= 0 || port > 65535) {
        Log::Warning("net: bad port in server address \"" + address + "\"; using " +
                     std::to_string(EmbeddedServer::DEFAULT_PORT));
      } else {
        target.port = static_cast<uint16_t>(port);
      }
      address.resize(colon);
    }
    target.host = address;
  }
  return client_.Connect(target);
}

void NetworkService::Disconnect() {
  client_.Disconnect();
}

void NetworkService::SetLocalPlayerProperties(const PropertyTable& changes) {
  client_.SetLocalPlayerProperties(changes);
}

bool NetworkService::JoinRandomRoom(const PropertyTable& expected, int expectedMaxPlayers,
                                    MatchMode mode, const LobbyDescriptor& lobby) {
  return client_.JoinRandomRoom(expected, expectedMaxPlayers, mode, lobby);
}

bool NetworkService::CreateRoom(const RoomCreation& options, const LobbyDescriptor& lobby) {
  return client_.CreateRoom(options, lobby);
}

bool NetworkService::JoinRoom(const std::string& name) {
  return client_.JoinRoom(name);
}

bool NetworkService::LeaveRoom() {
  return client_.LeaveRoom();
}

void NetworkService::SetRoomProperties(const PropertyTable& changes) {
  client_.SetRoomProperties(changes);
}

void NetworkService::SetRoomOpen(bool open) {
  client_.SetRoomFlag(RoomFlag::OPEN, open);
}

void NetworkService::SetRoomVisible(bool visible) {
  client_.SetRoomFlag(RoomFlag::VISIBLE, visible);
}

void NetworkService::SetSerializationRate(int ticksPerSecond) {
  // The rate is a divisor in WriteStreams, so zero must not get in. A rate of 20 gives a period of
  // 0.05 seconds, used from the next tick written.
  if (ticksPerSecond <= 0 || ticksPerSecond > 100) {
    Log::Warning("net: serialization rate " + std::to_string(ticksPerSecond) +
                 " outside 1..100; kept at " + std::to_string(serializationRate_));
    return;
  }
  serializationRate_ = ticksPerSecond;
}

// ---- The poll ---------------------------------------------------------------------------

void NetworkService::OnInput() {
  // Incoming events are applied before the streams are written, so this tick already reflects
  // players and objects that came or went. The flush then sends the streams with whatever the
  // callbacks queued.
  client_.Poll([this](const ClientEvent& event) { Handle(event); });
  WriteStreams();
  client_.Flush();
}

void NetworkService::OnEndOfFrame() {
  // Sends what game code queued during the frame, which would otherwise wait for the next frame's
  // OnInput.
  client_.Flush();
}

// Walks a snapshot of the receivers. One destroyed by an earlier callback is skipped, and one made
// during the broadcast does not hear this event. A receiver that is disabled at this moment misses
// the event; it is not repeated.
template <class F>
void NetworkService::Broadcast(const char* what, F&& call) {
  for (const Ref<NetworkReceiver>& ref : NetworkReceiver::All()) {
    NetworkReceiver* receiver = ref.Get();
    if (receiver && receiver->IsActiveAndEnabled() && !receiver->IsDestroying()) {
      HookCaller::Guard(receiver, what, [&] { call(*receiver); });
    }
  }
}

void NetworkService::Handle(const ClientEvent& e) {
  using Kind = ClientEvent::Kind;
  switch (e.kind) {
    case Kind::CONNECTED_TO_MASTER:
      Broadcast("connected to master", [](NetworkReceiver& r) { r.OnConnectedToMaster(); });
      break;
    case Kind::JOIN_RANDOM_FAILED:
      Broadcast("random join failed",
                [&](NetworkReceiver& r) { r.OnJoinRandomFailed(e.code, e.text); });
      break;
    case Kind::CREATE_ROOM_FAILED:
      Broadcast("room creation failed",
                [&](NetworkReceiver& r) { r.OnCreateRoomFailed(e.code, e.text); });
      break;
    case Kind::JOIN_ROOM_FAILED:
      Broadcast("join failed", [&](NetworkReceiver& r) { r.OnJoinRoomFailed(e.code, e.text); });
      break;
    case Kind::JOINED_ROOM:
      // Done before the callbacks: in another room the same view id and actor number may belong to
      // someone else, whose lower ticks would be dropped as late against the old entries.
      lastTicks_.clear();
      streams_.Clear();
      Broadcast("joined room", [](NetworkReceiver& r) { r.OnJoinedRoom(); });
      break;
    case Kind::LEFT_ROOM:
      Broadcast("left room", [](NetworkReceiver& r) { r.OnLeftRoom(); });
      break;
    case Kind::PLAYER_ENTERED:
      // The newcomer has no earlier record to fill a thinned one from, so the next record of each
      // view has to be whole.
      streams_.SendWholeNext();
      Broadcast("player entered", [&](NetworkReceiver& r) { r.OnPlayerEntered(e.player); });
      break;
    case Kind::PLAYER_LEFT:
      // The callbacks come before the destruction, so receivers can still look at the objects of
      // the player who left.
      Broadcast("player left", [&](NetworkReceiver& r) { r.OnPlayerLeft(e.player); });
      DestroySpawnedOf(e.player.ActorNumber());
      break;
    case Kind::MASTER_SWITCHED:
      Broadcast("master client switched",
                [&](NetworkReceiver& r) { r.OnMasterClientSwitched(e.player); });
      break;
    case Kind::ROOM_PROPERTIES_CHANGED:
      Broadcast("room properties changed",
                [&](NetworkReceiver& r) { r.OnRoomPropertiesChanged(e.changes); });
      break;
    case Kind::PLAYER_PROPERTIES_CHANGED:
      Broadcast("player properties changed",
                [&](NetworkReceiver& r) { r.OnPlayerPropertiesChanged(e.player, e.changes); });
      break;
    case Kind::CONNECTION_FAILED:
      Broadcast("connection failed", [&](NetworkReceiver& r) { r.OnConnectionFailed(e.cause); });
      break;
    case Kind::DISCONNECTED:
      Broadcast("disconnected", [](NetworkReceiver& r) { r.OnDisconnected(); });
      break;
    case Kind::CLEAN_UP:
      CleanUp();
      break;
    case Kind::INSTANTIATED:
      // These are the objects of other clients. The local player's own are made directly in
      // Instantiate, hence false for `mine`.
      Spawn(*e.spawn, e.player, false);
      break;
    case Kind::DESTROYED:
      DestroySpawned(e.viewId);
      break;
    case Kind::REMOTE_CALL:
      RunRemoteCall(e);
      break;
    case Kind::SERIALIZED:
      ReadStreams(e);
      break;
  }
}

// ---- Objects ----------------------------------------------------------------------------

void NetworkService::Register(NetworkIdentity& identity) {
  if (!identity.IsNetworked()) {
    return;
  }
  Ref<NetworkIdentity>& slot = identities_[identity.ViewId()];
  NetworkIdentity* present = slot.Get();
  // Registering the same identity again is silent, and so is replacing one that is dead or being
  // destroyed. Only a second live holder of the id is logged, and the slot then passes to the
  // newer one.
  if (present && present != &identity && !present->IsDestroying()) {
    Log::Error("net: view id " + std::to_string(identity.ViewId()) + " of '" +
               identity.Owner().Name() + "' is already used by '" + present->Owner().Name() +
               "'; the newer one takes it");
  }
  slot = Ref<NetworkIdentity>(&identity);
}

// An identity that is being destroyed counts as absent, so callers need only the null check.
NetworkIdentity* NetworkService::FindIdentity(int32_t viewId) const {
  auto it = identities_.find(viewId);
  NetworkIdentity* identity = it == identities_.end() ? nullptr : it->second.Get();
  return identity && !identity->IsDestroying() ? identity : nullptr;
}

// Returns null when a check fails, with nothing sent and no view id kept. The template and the ids
// are settled before the server hears of the object, since other clients build their copies from
// that message.
SceneObject* NetworkService::Instantiate(std::string_view templateName, const Vector3& position,
                                         const Quaternion& rotation, int32_t group,
                                         std::vector<NetValue> data) {
  std::string name(templateName);
  if (!InRoom()) {
    Log::Warning("net: cannot instantiate '" + name + "' outside a room");
    return nullptr;
  }
  SceneObject* prototype = TemplateLibrary::Get(name);
  if (!prototype) {
    return nullptr;
  }
  // Counted with the same call that Spawn uses, so there is one id for each identity in the tree.
  size_t count = prototype->GetComponentsInChildren<NetworkIdentity>(true).size();
  if (count == 0 || count > MAX_VIEWS_PER_SPAWN) {
    Log::Error("net: template '" + name + "' holds " + std::to_string(count) +
               " network identities; a networked one needs 1.." +
               std::to_string(MAX_VIEWS_PER_SPAWN));
    return nullptr;
  }
  wire::Spawn spawn{name, {}, position, rotation, group, std::move(data)};
  for (size_t i = 0; i < count; ++i) {
    int32_t id = client_.AllocateViewId();
    if (id == 0) {
      Log::Error("net: the local player has no free view ids left for '" + name + "'");
      // Gives back a partial allocation. For a template with three identities, if the third
      // request yields 0, the first two ids are released here.
      for (int32_t taken : spawn.viewIds) {
        client_.ReleaseViewId(taken);
      }
      return nullptr;
    }
    spawn.viewIds.push_back(id);
  }
  // The server hears of the object first, so calls made by its hooks find it there.
  client_.SendInstantiate(spawn);
  return Spawn(spawn, LocalPlayer(), true);
}

// Builds the object for both local and remote instantiations; `mine` tells them apart. The first
// view id is the root, the key under which spawned_ keeps the object and by which it is later
// destroyed.
SceneObject* NetworkService::Spawn(const wire::Spawn& spawn, const NetworkPlayer& owner,
                                   bool mine) {
  if (spawn.viewIds.empty()) {
    return nullptr;
  }
  int32_t root = spawn.viewIds.front();
  // The count is tested first because operator[] would insert an empty entry. A record whose
  // object is already gone does not block the spawn; it is overwritten below.
  if (spawned_.count(root) > 0 && spawned_[root].object.Get()) {
    Log::Warning("net: instantiation of view " + std::to_string(root) + " heard twice; ignored");
    return nullptr;
  }
  SceneObject* prototype = TemplateLibrary::Get(spawn.templateName);
  if (!prototype) {
    Log::Error("net: cannot instantiate unknown template '" + spawn.templateName + "' for player " +
               owner.ToString());
    return nullptr;
  }
  size_t expected = prototype->GetComponentsInChildren<NetworkIdentity>(true).size();
  // A mismatch is only logged and the copy still goes ahead.
  if (expected != spawn.viewIds.size()) {
    Log::Warning("net: template '" + spawn.templateName + "' holds " + std::to_string(expected) +
                 " identities, the instantiation names " + std::to_string(spawn.viewIds.size()));
  }
  SceneObject* object = nullptr;
  {
    // Must be open while the tree is copied, because the identities' copy constructor draws its
    // ids from it. The block ends before the instantiated callbacks below, so objects they copy do
    // not take ids of this spawn.
    NetworkIdentity::SpawnScope scope(spawn.viewIds, root, owner, mine, spawn.group, spawn.data);
    object = &engine::Instantiate(*prototype, spawn.position, spawn.rotation);
  }
  std::vector<NetworkIdentity*> identities = object->GetComponentsInChildren<NetworkIdentity>(true);
  for (NetworkIdentity* identity : identities) {
    Register(*identity);
  }
  // Recorded before the callbacks run, so a callback that makes a remote call or destroys the
  // object finds the tables filled.
  spawned_[root] = {Ref<SceneObject>(object), owner.ActorNumber(), spawn.viewIds};

  NetworkCallInfo info{owner, Ref<NetworkIdentity>(identities.empty() ? nullptr : identities[0]),
                       Time::GameTime()};
  std::vector<Ref<NetworkReceiver>> receivers;
  // Gathered first, as a callback may destroy another receiver of the same object; its Ref then
  // yields null and it is skipped.
  for (NetworkReceiver* r : object->GetComponentsInChildren<NetworkReceiver>(true)) {
    receivers.emplace_back(r);
  }
  for (const Ref<NetworkReceiver>& ref : receivers) {
    if (NetworkReceiver* r = ref.Get(); r && !r->IsDestroying()) {
      HookCaller::Guard(r, "network instantiated", [&] { r->OnNetworkInstantiated(info); });
    }
  }
  return object;
}

void NetworkService::DestroySpawned(int32_t rootViewId) {
  auto it = spawned_.find(rootViewId);
  if (it == spawned_.end()) {
    return;
  }
  if (SceneObject* object = it->second.object.Get(); object && !object->IsDestroying()) {
    engine::Destroy(*object);
  }
  spawned_.erase(it);
}

void NetworkService::DestroySpawnedOf(int32_t actor) {
  // DestroySpawned erases from spawned_, which would upset a loop over the map, so the roots are
  // collected first.
  std::vector<int32_t> roots;
  for (const auto& [root, spawned] : spawned_) {
    if (spawned.owner == actor) {
      roots.push_back(root);
    }
  }
  for (int32_t root : roots) {
    DestroySpawned(root);
  }
}

// Destroys the instantiated objects of every owner. Scene-placed identities are not in spawned_,
// so they stay in the scene and keep their slots in identities_.
void NetworkService::CleanUp() {
  std::vector<int32_t> roots;
  for (const auto& [root, spawned] : spawned_) {
    roots.push_back(root);
  }
  for (int32_t root : roots) {
    DestroySpawned(root);
  }
  lastTicks_.clear();
  streams_.Clear();
}

void NetworkService::IdentityDestroyed(NetworkIdentity& identity) {
  streams_.Forget(identity.ViewId());
  auto it = identities_.find(identity.ViewId());
  // The slot is cleared only if it holds this identity or nothing live. When a newer identity has
  // taken over the id, the older one's end must not unregister it.
  if (it != identities_.end() && (it->second.Get() == &identity || !it->second.Get())) {
    identities_.erase(it);
  }
  int32_t root = identity.SpawnRootViewId();
  // Only the root identity ends the spawn. With ids 2001 and 2002, destroying the identity of 2002
  // stops here, while that of 2001 goes on to end the whole instantiation. Scene identities have
  // root 0 and stop here too.
  if (root == 0 || root != identity.ViewId()) {
    return;
  }
  auto spawned = spawned_.find(root);
  // If the record is already gone, as after DestroySpawned has erased it, nothing is sent. This
  // keeps a destruction heard from the server from being announced again.
  if (spawned != spawned_.end()) {
    if (identity.IsMine()) {
      // Only the owner announces the end and gives back the ids, those of the child identities
      // included. The message is handed over before the ids are released, so a spawn that reuses
      // them comes after it.
      client_.SendDestroy(root);
      for (int32_t id : spawned->second.viewIds) {
        client_.ReleaseViewId(id);
      }
    }
    spawned_.erase(spawned);
  }
}

// ---- Calls and streams ------------------------------------------------------------------

void NetworkService::SendRemoteCall(const NetworkIdentity& identity, std::string_view operation,
                                    RemoteTarget target, std::vector<NetValue> args) {
  // Both conditions are needed: without a view id the other clients could not tell which object is
  // meant. When both fail, the log gives the missing room as the reason.
  if (!InRoom() || !identity.IsNetworked()) {
    Log::Warning("net: remote call '" + std::string(operation) + "' on '" +
                 identity.Owner().Name() +
                 "' dropped: " + (InRoom() ? "the identity is not networked" : "not in a room"));
    return;
  }
  client_.SendRemoteCall(identity.ViewId(), std::string(operation), target, args);
}

void NetworkService::RunRemoteCall(const ClientEvent& e) {
  NetworkIdentity* identity = FindIdentity(e.viewId);
  const std::string& operation = *e.operation;
  if (!identity) {
    Log::Warning("net: remote call '" + operation + "' for view " + std::to_string(e.viewId) +
                 " from " + e.player.ToString() + ": no such identity here");
    return;
  }
  auto resolve = [this](int32_t actor) { return client_.FindPlayer(actor); };
  bool found = false;
  std::vector<Ref<NetworkReceiver>> targets;
  // Only components on the identity's own object are asked, not those on its children. Each one
  // that defines the operation runs it, not just the first.
  for (NetworkReceiver* r : identity->Owner().GetComponents<NetworkReceiver>()) {
    targets.emplace_back(r);
  }
  for (const Ref<NetworkReceiver>& ref : targets) {
    NetworkReceiver* r = ref.Get();
    if (!r || r->IsDestroying() || !r->HasRemoteCall(operation)) {
      continue;
    }
    // Set before the call runs, so arguments that do not fit are logged as refused and not also as
    // an unknown operation.
    found = true;
    HookCaller::Guard(r, "remote call", [&] {
      std::string error;
      if (!r->RunRemoteCall(operation, *e.args, resolve, error, e.player)) {
        Log::Warning("net: remote call '" + operation + "' on '" + identity->Owner().Name() +
                     "' from " + e.player.ToString() + " refused: " + error);
      }
    });
  }
  if (!found) {
    Log::Warning("net: no component on '" + identity->Owner().Name() + "' has remote call '" +
                 operation + "'");
  }
}

void NetworkService::ReadStreams(const ClientEvent& e) {
  int32_t sender = e.player.ActorNumber();
  for (const wire::StreamEntry& entry : *e.entries) {
    NetworkIdentity* identity = FindIdentity(entry.viewId);
    // Entries for an unknown view are passed over silently. Entries for an identity this client
    // owns are ignored, so a stream from elsewhere cannot overwrite the owner's state.
    if (!identity || identity->IsMine()) {
      continue;
    }
    auto [last, fresh] = lastTicks_.try_emplace(entry.viewId, sender, e.tick);
    if (!fresh) {
      // Ticks are compared only within one sender. With {2, 40} stored, ticks 39 and 40 from actor
      // 2 are dropped and 41 is read; tick 7 from actor 3 is read as well, since each client
      // counts its own ticks. This matters when a scene identity passes to a new master.
      if (last->second.first == sender && e.tick <= last->second.second) {
        continue;  // a late tick: a newer one was read already
      }
      last->second = {sender, e.tick};
    }
    // Restores the values that thinning left out. It must follow the check for late ticks, so an
    // outdated entry is not taken for the current one.
    std::optional<std::vector<NetValue>> record = streams_.Fill(entry.viewId, entry.values);
    if (!record) {
      continue;  // thinned against a record this client never had; a whole one follows
    }
    // One stream serves all observed components in turn, so each must read exactly as many values
    // as its counterpart wrote, or the next one starts at the wrong value.
    NetworkStream stream(std::move(*record), "of view " + std::to_string(entry.viewId));
    NetworkCallInfo info{e.player, Ref<NetworkIdentity>(identity), Time::GameTime()};
    // Copied because a callback may add observed components while the loop runs.
    std::vector<Ref<NetworkReceiver>> observed = identity->Observed();
    for (const Ref<NetworkReceiver>& ref : observed) {
      if (NetworkReceiver* r = ref.Get(); r && !r->IsDestroying()) {
        HookCaller::Guard(r, "serialize", [&] { r->OnSerializeView(stream, info); });
      }
    }
  }
}

void NetworkService::WriteStreams() {
  Engine* engine = Engine::TryCurrent();
  // With fewer than two players in the room there is no one to read the streams, so no tick is
  // spent.
  if (!engine || !InRoom() || !CurrentRoom() || CurrentRoom()->PlayerCount() < 2) {
    return;
  }
  double now = engine->Clock().realTime;
  if (now < nextTickTime_) {
    return;
  }
  double period = 1.0 / serializationRate_;
  // Keeps an even beat without making up lost ticks. At 10 ticks per second with a tick due at
  // 5.0, running at 5.02 sets the next to 5.1. After a stall until 9.0 the next is due at 9.0, so
  // the frame after writes again and the ticks between are dropped.
  nextTickTime_ = std::max(nextTickTime_ + period, now);
  // Rises with each tick and is not reset here, since readers drop a tick that is not above the
  // last one they took from this sender.
  ++tick_;
  std::vector<wire::StreamEntry> entries;
  NetworkCallInfo info{LocalPlayer(), {}, Time::GameTime()};
  for (const auto& [viewId, ref] : identities_) {
    NetworkIdentity* identity = ref.Get();
    // Ownership is asked anew each tick, so a client that becomes master starts writing the scene
    // identities without further setup.
    if (!identity || identity->IsDestroying() || !identity->IsMine() ||
        identity->Observed().empty()) {
      continue;
    }
    NetworkStream stream;
    info.identity = Ref<NetworkIdentity>(identity);
    std::vector<Ref<NetworkReceiver>> observed = identity->Observed();
    for (const Ref<NetworkReceiver>& observedRef : observed) {
      if (NetworkReceiver* r = observedRef.Get(); r && !r->IsDestroying()) {
        HookCaller::Guard(r, "serialize", [&] { r->OnSerializeView(stream, info); });
      }
    }
    // The entry is thinned against this view's earlier record, which readers undo with Fill; after
    // SendWholeNext it goes out whole.
    entries.push_back({viewId, streams_.Thin(viewId, stream.Values())});
  }
  // A tick with nothing to write sends no message although tick_ has risen. Readers need rising
  // numbers, not consecutive ones.
  if (!entries.empty()) {
    client_.SendSerialize(tick_, std::move(entries));
  }
}

}  // namespace engine
