/*
 * Runs the server side of rooms: it admits connections, checks requests against limits and
 * ownership, changes room state and relays the result to the members. A packet enters at Receive,
 * passes the size, rate and decode checks and is dispatched by type to a Handle overload. Reply
 * charges an answer to the sender's rate; Send and Broadcast do not. A client points to its room
 * and the room lists it by actor number, so Join and RemoveFromRoom change both sides together.
 * The directory, kept current by Heartbeat, extends matching and creation to other servers through
 * redirects.
 */
#include "engine/net/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/WireCodec.h"

namespace engine {
namespace {

// A steady clock cannot jump when the machine's time is set, so rate windows and heartbeats keep
// their length.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Log lines about one client within a second, past which it goes quiet (a flood of bad
// requests must not become a flood of log lines).
constexpr int MAX_LOG_LINES_PER_SECOND = 5;

}  // namespace

// Members initialize in declaration order: random_ reads settings_ and refusedConnections_ takes
// clock_, so both must stay declared after those. A seed of 0 draws one from the random device;
// another value makes room names and random picks repeatable.
RoomServer::RoomServer(ServerSettings settings, ServerLink& link, Clock clock)
    : settings_(std::move(settings)),
      link_(link),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      random_(settings_.randomSeed ? settings_.randomSeed : std::random_device{}()),
      refusedConnections_(1.0, clock_) {}

RoomServer::~RoomServer() = default;

// ---- Connections ------------------------------------------------------------------------

void RoomServer::Accept(ClientId id, std::string_view address) {
  // The client is built first but enters clients_ only once both caps pass. A refused connection
  // therefore leaves no record, and a later Closed for its id finds nothing to undo.
  const ServerLimits& limits = settings_.limits;
  double now = clock_();
  auto client = std::make_unique<Client>();
  client->id = id;
  client->address = std::string(address);
  client->messages = TokenBucket(limits.messagesPerSecond, 2 * limits.messagesPerSecond, now);
  client->bytes = TokenBucket(limits.bytesPerSecond, 2 * limits.bytesPerSecond, now);
  client->windowStart = now;

  std::string refusal;
  if (static_cast<int>(clients_.size()) >= limits.maxClients) {
    refusal = "the server holds its maximum of " + std::to_string(limits.maxClients) + " players";
  } else if (connectionsPerAddress_[client->address] >= limits.maxPeersPerAddress) {
    refusal = "address " + client->address + " holds its cap of " +
              std::to_string(limits.maxPeersPerAddress) + " connections";
  }
  if (!refusal.empty()) {
    refusedConnections_.Write(LogLevel::WARNING, "net server: refused a connection: " + refusal);
    // Goes straight through the link, since the id is not in clients_. The refusal is queued
    // before the close so that the client can learn the reason.
    link_.Send(
        id,
        wire::Encode(wire::Refused{static_cast<int32_t>(DisconnectCause::SERVER_FULL), refusal}),
        Delivery::RELIABLE);
    link_.Close(id);
    return;
  }
  ++connectionsPerAddress_[client->address];
  clients_[id] = std::move(client);
  listingChanged_ = true;  // the load is listed
}

// Undoes Accept: leaves the room, gives back the address's slot and frees the client. An unknown
// id is ignored, which makes a second call for the same connection harmless, such as one that
// follows Cut.
void RoomServer::Closed(ClientId id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) {
    return;
  }
  Client& c = *it->second;
  if (c.room) {
    // The leaver is not told, as its connection is ending; the remaining members still hear of it.
    RemoveFromRoom(c, false);
  }
  if (--connectionsPerAddress_[c.address] <= 0) {
    // Erasing at zero keeps the map from holding an entry for each address that ever connected.
    connectionsPerAddress_.erase(c.address);
  }
  clients_.erase(it);
  listingChanged_ = true;
}

void RoomServer::Stalled(ClientId id, size_t queuedBytes) {
  auto it = clients_.find(id);
  if (it != clients_.end()) {
    Cut(*it->second, DisconnectCause::SERVER_DISCONNECT,
        std::to_string(queuedBytes) + " bytes wait unacknowledged, over the cap of " +
            std::to_string(settings_.limits.maxQueuedBytes));
  }
}

void RoomServer::RefuseProtocol(Client& c, int32_t protocol) {
  Cut(c, DisconnectCause::VERSION_MISMATCH,
      "wire protocol " + std::to_string(protocol) + ", the server speaks wire protocol " +
          std::to_string(wire::PROTOCOL_VERSION) + "; update the game or the server");
}

// Ends a connection from the server's side. The client object is destroyed in here, so a caller
// must return without touching it again.
void RoomServer::Cut(Client& c, DisconnectCause cause, const std::string& why) {
  Log::Warning("net server: " + Describe(c) + ": " + why + "; disconnected");
  // Copied because Closed frees the client that c refers to, and the link still has to be closed
  // by id afterwards.
  ClientId id = c.id;
  Send(c, wire::Refused{static_cast<int32_t>(cause), why});
  Closed(id);
  link_.Close(id);
}

// Counts a message dropped for exceeding the rate. The first drop in a window is logged and
// answered, later ones are silent, and one beyond floodDropLimit cuts the client. With a limit of
// 100, the 101st drop in the window disconnects. True means that c no longer exists.
bool RoomServer::CountDrop(Client& c, double now, const std::string& why) {
  ++c.droppedInWindow;
  if (c.droppedInWindow > settings_.limits.floodDropLimit) {
    Cut(c, DisconnectCause::SERVER_DISCONNECT,
        "flood: " + std::to_string(c.droppedInWindow) + " messages over the rate in a second");
    return true;
  }
  if (c.droppedInWindow == 1) {
    Log::Warning("net server: " + Describe(c) + ": " + why);
    // The one answer past the rate: the client learns why its messages go unanswered.
    Send(c, wire::Notice{static_cast<int32_t>(ErrorCode::RATE_LIMITED), why});
  }
  return false;
}

std::string RoomServer::Describe(const Client& c) const {
  std::string text = "client " + std::to_string(c.id) + " (" + c.address;
  if (c.room) {
    text += ", actor " + std::to_string(c.actor) + " in room \"" + c.room->name + "\"";
  }
  return text + ")";
}

// ---- Packets ----------------------------------------------------------------------------

void RoomServer::Receive(ClientId id, const uint8_t* data, size_t size) {
  // A packet may still arrive for a client that was already cut; it is ignored.
  auto it = clients_.find(id);
  if (it == clients_.end()) {
    return;
  }
  Client& c = *it->second;
  const ServerLimits& limits = settings_.limits;
  double now = clock_();
  // The window is fixed, not sliding: it restarts with the first packet that comes a second or
  // more after the last start. The drop count and the log allowance are reset together.
  if (now - c.windowStart >= 1.0) {
    c.windowStart = now;
    c.droppedInWindow = 0;
    c.loggedInWindow = 0;
  }
  // Tested before the rate, so an oversized packet ends the connection even when the client has no
  // allowance left.
  if (size > limits.maxPacketBytes) {
    Cut(c, DisconnectCause::SERVER_DISCONNECT,
        "packet of " + std::to_string(size) + " bytes over the cap of " +
            std::to_string(limits.maxPacketBytes));
    return;
  }
  // Charged before decoding, so a flood costs no parsing. When the message bucket is empty the
  // byte bucket is not touched.
  if (!c.messages.Take(1, now) || !c.bytes.Take(static_cast<double>(size), now)) {
    CountDrop(c, now, "over the message or byte rate; messages dropped");
    return;
  }
  wire::DecodeResult decoded = wire::Decode(data, size);
  // Only before the greeting: once a client has said hello its protocol is known to match, and a
  // malformed packet is just that.
  if (decoded.status == wire::DecodeStatus::MALFORMED && !c.greeted) {
    // Another wire version's hello need not decode here; it is told apart from garbage.
    std::optional<int32_t> protocol = wire::PeekHelloProtocol(data, size);
    if (protocol && *protocol != wire::PROTOCOL_VERSION) {
      RefuseProtocol(c, *protocol);
      return;
    }
  }
  if (decoded.status == wire::DecodeStatus::MALFORMED) {
    Cut(c, DisconnectCause::SERVER_DISCONNECT,
        "malformed packet of " + std::to_string(size) + " bytes (" + decoded.error + ")");
    return;
  }
  // A well-formed packet of an unknown type is dropped and the client stays connected, unlike a
  // malformed one. Nothing is sent back.
  if (decoded.status == wire::DecodeStatus::UNKNOWN_TYPE) {
    if (c.loggedInWindow++ < MAX_LOG_LINES_PER_SECOND) {
      Log::Warning("net server: " + Describe(c) + ": dropped a message: " + decoded.error);
    }
    return;
  }
  wire::WireMessage& message = *decoded.message;
  // The client is not cut for this; it may still send its hello and go on.
  if (!c.greeted && !std::holds_alternative<wire::Hello>(message)) {
    Refuse(c, wire::MessageName(message.index()), ErrorCode::NOT_ALLOWED, "no hello yet");
    return;
  }
  // Must stay the last step, as a handler can cut the client and leave c dangling.
  std::visit([&](auto& body) { Handle(c, body); }, message);
}

// Catches the message types that have no overload of their own. It logs within the client's
// allowance and changes nothing.
template <class M>
void RoomServer::Handle(Client& c, M&) {
  if (c.loggedInWindow++ < MAX_LOG_LINES_PER_SECOND) {
    Log::Warning("net server: " + Describe(c) + ": dropped a server-side message");
  }
}

// Charges nothing to the client's rate, which suits messages that the server sends of its own
// accord or as the result of an accepted request.
void RoomServer::Send(const Client& c, const wire::WireMessage& message, Delivery delivery) {
  link_.Send(c.id, wire::Encode(message), delivery);
}

// Encodes once and hands the same bytes to the link for all recipients. Members are picked by
// actor number, while the link needs their client ids.
void RoomServer::Broadcast(const Room& room, const wire::WireMessage& message, int32_t exceptActor,
                           Delivery delivery) {
  std::vector<uint8_t> bytes = wire::Encode(message);
  // A member reused between calls to save an allocation per broadcast; its contents mean nothing
  // outside this function.
  recipients_.clear();
  for (const auto& [actor, member] : room.members) {
    if (actor != exceptActor) {
      recipients_.push_back(member.client);
    }
  }
  link_.SendToAll(recipients_, bytes, delivery);
}

// Returns false when the answer was withheld for lack of allowance. Callers here ignore that,
// because the request has already been refused either way.
bool RoomServer::Reply(Client& c, const wire::WireMessage& message, bool awaited) {
  // An answer costs the sender as a message would, so bad requests cannot draw out more than
  // the sender's own rate. One the client waits for (its pending room request) always goes.
  std::vector<uint8_t> bytes = wire::Encode(message);
  double now = clock_();
  // Tries to charge awaited answers too, so failed room requests also use up the sender's
  // allowance; they are just sent regardless of the outcome.
  bool paid = c.messages.Take(1, now) && c.bytes.Take(static_cast<double>(bytes.size()), now);
  if (!paid && !awaited) {
    return false;
  }
  link_.Send(c.id, bytes, Delivery::RELIABLE);
  return true;
}

// For the room operations, where the client keeps a request pending until it is answered. The
// answer carries the operation, so the client can tell which request failed, and is sent even past
// the rate.
void RoomServer::Fail(Client& c, RoomOperation op, ErrorCode code, const std::string& text) {
  if (c.loggedInWindow++ < MAX_LOG_LINES_PER_SECOND) {
    Log::Info("net server: " + Describe(c) + ": room operation failed: " + text);
  }
  Reply(c, wire::OperationFailed{static_cast<int32_t>(op), static_cast<int32_t>(code), text}, true);
}

// For requests the client does not wait on. The notice may be withheld past the rate, and the log
// line has its own limit per window.
void RoomServer::Refuse(Client& c, const char* request, ErrorCode code, const std::string& text) {
  if (c.loggedInWindow++ < MAX_LOG_LINES_PER_SECOND) {
    Log::Warning("net server: " + Describe(c) + ": refused " + request + ": " + text);
  }
  Reply(c, wire::Notice{static_cast<int32_t>(code), std::string(request) + ": " + text}, false);
}

// ---- Checks -----------------------------------------------------------------------------

std::optional<std::string> RoomServer::CheckName(std::string_view what, const std::string& name,
                                                 bool allowEmpty) const {
  // The checks return the problem as text, or nothing when all is well, so that a handler can
  // chain them and report the first. Here the length is counted in bytes, and a name of exactly
  // maxNameLength passes.
  if (name.empty() && !allowEmpty) {
    return std::string(what) + " is empty";
  }
  if (name.size() > settings_.limits.maxNameLength) {
    return std::string(what) + " of " + std::to_string(name.size()) +
           " characters over the cap of " + std::to_string(settings_.limits.maxNameLength);
  }
  return std::nullopt;
}

std::optional<std::string> RoomServer::CheckValues(std::string_view what,
                                                   const std::vector<NetValue>& values,
                                                   int maxCount) const {
  // The count is compared first, so an oversized list is refused without walking its values.
  if (static_cast<int>(values.size()) > maxCount) {
    return std::string(what) + ": " + std::to_string(values.size()) + " values over the cap of " +
           std::to_string(maxCount);
  }
  for (const NetValue& value : values) {
    if (value.AsText().size() > settings_.limits.maxTextLength) {
      return std::string(what) + ": a text of " + std::to_string(value.AsText().size()) +
             " characters over the cap of " + std::to_string(settings_.limits.maxTextLength);
    }
  }
  return std::nullopt;
}

std::optional<std::string> RoomServer::CheckTable(std::string_view what,
                                                  const PropertyTable& table) const {
  // Limits the number of keys, then each key's length and each text value. A table of changes
  // passes through the same checks, so removal entries count as keys too.
  if (table.Count() > settings_.limits.maxProperties) {
    return std::string(what) + ": " + std::to_string(table.Count()) + " keys over the cap of " +
           std::to_string(settings_.limits.maxProperties);
  }
  for (const auto& [key, value] : table) {
    if (auto problem = CheckName("a key", key, false)) {
      return std::string(what) + ": " + *problem;
    }
    if (value.AsText().size() > settings_.limits.maxTextLength) {
      return std::string(what) + ": the text of \"" + key + "\" over the cap of " +
             std::to_string(settings_.limits.maxTextLength) + " characters";
    }
  }
  return std::nullopt;
}

// Guards the handlers that use c.room; on false the refusal has already been sent and the caller
// just returns.
bool RoomServer::InRoom(Client& c, const char* request) {
  if (!c.room) {
    Refuse(c, request, ErrorCode::NOT_ALLOWED, "not in a room");
    return false;
  }
  return true;
}

// Shared start of create, join and random join. A client is in at most one room, so it has to
// leave before asking for another. On false the failure has already been sent.
bool RoomServer::RoomOperationAllowed(Client& c, RoomOperation op,
                                      const PropertyTable& playerProperties) {
  if (c.room) {
    Fail(c, op, ErrorCode::INVALID_REQUEST, "already in room \"" + c.room->name + "\"");
    return false;
  }
  if (auto problem = CheckTable("player properties", playerProperties)) {
    Fail(c, op, ErrorCode::INVALID_REQUEST, *problem);
    return false;
  }
  return true;
}

// Either source is enough: the settings can admit names that this process never registered, as on
// a server running apart from the game.
bool RoomServer::RemoteCallAllowed(std::string_view operation) const {
  const auto& names = settings_.remoteCallNames;
  return std::find(names.begin(), names.end(), operation) != names.end() ||
         RemoteCallRegistry::Contains(operation);
}

// ---- Session ----------------------------------------------------------------------------

void RoomServer::Handle(Client& c, wire::Hello& m) {
  // A second hello is refused rather than applied, because changing the scope or content version
  // in mid-session would leave the client in a room it no longer matches.
  if (c.greeted) {
    Refuse(c, "hello", ErrorCode::INVALID_REQUEST, "already greeted");
    return;
  }
  // Needed beside the check in Receive, which handles hellos that do not decode; this one handles
  // those that decode but name another protocol.
  if (m.protocol != wire::PROTOCOL_VERSION) {
    RefuseProtocol(c, m.protocol);
    return;
  }
  // Lengths first: the version text below goes into the log.
  for (const auto* field : {&m.appId, &m.gameVersion, &m.userName}) {
    if (auto problem = CheckName("a hello field", *field, true)) {
      Cut(c, DisconnectCause::SERVER_DISCONNECT, *problem);
      return;
    }
  }
  // An empty required version admits every game version. Matching still separates them, since the
  // version is part of the scope.
  if (!settings_.requiredGameVersion.empty() && m.gameVersion != settings_.requiredGameVersion) {
    Cut(c, DisconnectCause::VERSION_MISMATCH,
        "game version \"" + m.gameVersion + "\", the server admits \"" +
            settings_.requiredGameVersion + "\"");
    return;
  }
  // A server content version of 0 turns this check off; rooms then compare the content versions of
  // their players instead.
  if (settings_.contentVersion != 0 && m.contentVersion != settings_.contentVersion) {
    Cut(c, DisconnectCause::VERSION_MISMATCH,
        "content version " + std::to_string(m.contentVersion) +
            ", the server runs content version " + std::to_string(settings_.contentVersion) +
            "; players of both builds cannot meet");
    return;
  }
  c.greeted = true;
  // Rooms are visible only within an equal scope. The separator keeps app "ab" with version "c"
  // apart from app "a" with version "bc".
  c.scope = m.appId + '\n' + m.gameVersion;
  c.contentVersion = m.contentVersion;
  c.userName = m.userName;
  Send(c, wire::Welcome{static_cast<int32_t>(c.id)});
}

// ---- Rooms ------------------------------------------------------------------------------

namespace {

// Decides whether a listed room suits a random join. It takes the listed form so that this
// server's rooms and those of others are judged by the same rule.
bool MatchesRandom(const ListedRoom& r, const std::string& scope, int32_t contentVersion,
                   const wire::JoinRandom& m) {
  if (r.scope != scope || r.contentVersion != contentVersion || !(r.lobby == m.lobby) || !r.open ||
      !r.visible || r.playerCount >= r.cap) {
    return false;
  }
  // An expected maximum of 0 accepts any size. Otherwise it must equal the room's own setting, not
  // the effective cap: a room created with 0 does not match a request for 8 even if the server
  // caps rooms at 8.
  if (m.expectedMaxPlayers != 0 && m.expectedMaxPlayers != r.maxPlayers) {
    return false;
  }
  // Each expected property must be equal in value and listed among the lobby keys, so a property
  // that the room keeps out of its lobby cannot be matched on. An empty table matches every room
  // that got this far.
  return std::all_of(m.expected.begin(), m.expected.end(), [&](const auto& entry) {
    const NetValue* value = r.lobbyProperties.Find(entry.first);
    return value && *value == entry.second &&
           std::find(r.lobbyKeys.begin(), r.lobbyKeys.end(), entry.first) != r.lobbyKeys.end();
  });
}

// Rooms listed per server: past this the directory lists the first joinable ones.
constexpr size_t MAX_LISTED_ROOMS = 1000;
// Has to stay well below the few seconds after which a directory lets a listing lapse.
// RecentlyPlaced also measures its window by it.
constexpr double PUBLISH_INTERVAL = 1.0;
// A change of rooms or players goes out sooner, so matching elsewhere sees it soon.
constexpr double CHANGE_PUBLISH_INTERVAL = 0.25;

}  // namespace

// Builds the view of a room that matching, joining and the directory use. Only the properties
// named in lobbyKeys are copied; a key without a property is kept in the key list but gets no
// value.
ListedRoom RoomServer::Listing(const Room& r) const {
  ListedRoom listed;
  listed.name = r.name;
  listed.scope = r.scope;
  listed.contentVersion = r.contentVersion;
  listed.lobby = r.lobby;
  for (const std::string& key : r.lobbyKeys) {
    if (const NetValue* value = r.properties.Find(key)) {
      listed.lobbyProperties.Set(key, *value);
    }
  }
  listed.lobbyKeys = r.lobbyKeys;
  listed.maxPlayers = r.maxPlayers;
  // A room maximum of 0 means no limit of its own. With a server limit of 20, a room set to 0 gets
  // a cap of 20 and one set to 4 gets 4.
  listed.cap = r.maxPlayers > 0 ? r.maxPlayers : settings_.limits.maxPlayersPerRoom;
  listed.playerCount = static_cast<int32_t>(r.members.size());
  listed.open = r.open;
  listed.visible = r.visible;
  return listed;
}

// Chooses a position among the candidates. The count must be above zero, since both the modulo and
// the range of the distribution depend on it; the callers return early on an empty list.
size_t RoomServer::PickIndex(size_t count, int32_t mode) {
  switch (static_cast<MatchMode>(mode)) {
    case MatchMode::FILL:
      return 0;
    case MatchMode::SERIAL:
      // One counter serves all serial requests, so with 3 candidates successive picks give 0, 1,
      // 2, 0 from a fresh start.
      return serialPick_++ % count;
    case MatchMode::RANDOM:
      break;
  }
  std::uniform_int_distribution<size_t> pick(0, count - 1);
  return pick(random_);
}

// Picks among this server's own rooms, or null when none match. The pointer is good only until
// that room is erased, so it is used at once.
RoomServer::Room* RoomServer::PickRandom(const Client& c, const wire::JoinRandom& m) {
  std::vector<Room*> candidates;
  for (auto& [name, room] : rooms_) {
    if (MatchesRandom(Listing(*room), c.scope, c.contentVersion, m)) {
      candidates.push_back(room.get());
    }
  }
  if (candidates.empty()) {
    return nullptr;
  }
  // Puts the candidates in creation order, which makes FILL take the oldest matching room until it
  // is full and gives SERIAL a stable order to step through.
  std::sort(candidates.begin(), candidates.end(),
            [](const Room* a, const Room* b) { return a->sequence < b->sequence; });
  return candidates[PickIndex(candidates.size(), m.matchMode)];
}

std::optional<RoomServer::RemoteRoom> RoomServer::PickRemote(const Client& c,
                                                             const wire::JoinRandom& m) {
  std::vector<RemoteRoom> candidates;
  for (const ServerListing& server : directory_->Servers()) {
    // This server's own listing is skipped: its rooms were already tried directly, and the
    // published copy can lag behind them.
    if (server.id == selfId_) {
      continue;
    }
    for (const ListedRoom& room : server.listed) {
      if (MatchesRandom(room, c.scope, c.contentVersion, m)) {
        candidates.push_back({server.host, server.port, room.name});
      }
    }
  }
  if (candidates.empty()) {
    return std::nullopt;
  }
  // Keeps the directory's order, so FILL takes the first match listed rather than the oldest one.
  return candidates[PickIndex(candidates.size(), m.matchMode)];
}

// Chooses the server that should host a new room, this one unless another is clearly emptier. The
// result supplies the id for the claim and the address for a redirect.
ServerListing RoomServer::Placement() {
  ServerListing self = OwnListing();
  if (static_cast<int>(rooms_.size()) >= settings_.limits.maxRooms) {
    // With no room to spare here, the highest load lets any server with free places win. If there
    // is none, this server is returned and the create handler reports the limit.
    self.load = std::numeric_limits<int32_t>::max();
  }
  // The requester leaves this server when sent elsewhere, so it does not count here. Another
  // server takes the room only when clearly emptier: its load is a heartbeat old, and the move
  // costs the player a second connection.
  int selfLoad = std::max(0, self.load - 1);
  // The margin is a tenth of the load, at least 1. With 51 clients here selfLoad is 50 and the
  // threshold 45, so another server needs 44 or fewer. With 2 clients the threshold is 0 and no
  // server can win.
  int threshold = selfLoad - std::max(1, selfLoad / 10);
  const ServerListing* best = nullptr;
  int bestLoad = 0;
  double now = clock_();
  std::vector<ServerListing> servers = directory_->Servers();
  for (const ServerListing& server : servers) {
    // Adds players sent there lately that its listing may not show yet. Without this, a burst of
    // creates would all go to the same server.
    int load = server.load + RecentlyPlaced(server.id, now);
    if (server.id != selfId_ && server.rooms < server.maxRooms && server.load < server.maxClients &&
        load < threshold && (!best || load < bestLoad)) {
      best = &server;
      bestLoad = load;
    }
  }
  return best ? *best : self;
}

int RoomServer::RecentlyPlaced(const std::string& serverId, double now) {
  // Two heartbeats: by then the listing read holds the players sent there.
  std::erase_if(placed_, [&](const Placed& p) { return now - p.time > 2 * PUBLISH_INTERVAL; });
  int players = 0;
  for (const Placed& p : placed_) {
    players += p.serverId == serverId ? p.players : 0;
  }
  return players;
}

// Sent as an awaited answer, because it settles the client's pending request. The client is not
// removed here; its record lasts until the connection closes.
void RoomServer::SendRedirect(Client& c, RoomOperation op, const std::string& host, int32_t port,
                              const std::string& room) {
  Log::Info("net server: " + Describe(c) + ": sent to " + host + ":" + std::to_string(port) +
            " for room \"" + room + "\"");
  Reply(c, wire::Redirect{static_cast<int32_t>(op), host, port, room}, true);
}

void RoomServer::Handle(Client& c, wire::JoinRandom& m) {
  if (!RoomOperationAllowed(c, RoomOperation::JOIN_RANDOM, m.playerProperties)) {
    return;
  }
  // PickIndex casts the number to the enum without checking, so values outside it must be stopped
  // here.
  if (m.matchMode < 0 || m.matchMode > static_cast<int32_t>(MatchMode::RANDOM)) {
    Fail(c, RoomOperation::JOIN_RANDOM, ErrorCode::INVALID_REQUEST,
         "unknown matching mode " + std::to_string(m.matchMode));
    return;
  }
  if (auto problem = CheckTable("expected properties", m.expected)) {
    Fail(c, RoomOperation::JOIN_RANDOM, ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  // A match on this server wins over those elsewhere, whatever the mode, as it spares the player a
  // second connection.
  if (Room* room = PickRandom(c, m)) {
    Join(c, *room, std::move(m.playerProperties));
  } else if (std::optional<RemoteRoom> remote = PickRemote(c, m)) {
    SendRedirect(c, RoomOperation::JOIN_RANDOM, remote->host, remote->port, remote->name);
  } else if (!directory_->Reachable()) {
    Fail(c, RoomOperation::JOIN_RANDOM, ErrorCode::NO_MATCH,
         "no open room on this server matches, and the room directory is unreachable: rooms "
         "on other servers cannot be joined now");
  } else {
    Fail(c, RoomOperation::JOIN_RANDOM, ErrorCode::NO_MATCH, "no open room matches");
  }
}

// Draws until the name is free on this server; whether another server holds it is settled by the
// claim in the create handler. The text is 13 characters long, well within the buffer.
std::string RoomServer::UniqueRoomName() {
  char name[32];
  do {
    std::snprintf(name, sizeof(name), "room-%08x", static_cast<unsigned>(random_()));
  } while (rooms_.count(name) > 0);
  return name;
}

void RoomServer::Handle(Client& c, wire::CreateRoom& m) {
  const ServerLimits& limits = settings_.limits;
  if (!RoomOperationAllowed(c, RoomOperation::CREATE, m.playerProperties)) {
    return;
  }
  // The checks run in turn and the first problem is the one reported; later steps are skipped once
  // there is one.
  std::optional<std::string> problem = CheckName("room name", m.roomName, true);
  if (!problem) {
    problem = CheckTable("room properties", m.options.customProperties);
  }
  if (!problem) {
    problem = CheckName("lobby name", m.lobby.name, true);
  }
  if (!problem && static_cast<int>(m.options.lobbyKeys.size()) > limits.maxProperties) {
    problem = "too many lobby keys";
  }
  for (const std::string& key : m.options.lobbyKeys) {
    if (!problem) {
      problem = CheckName("lobby key", key, false);
    }
  }
  if (!problem && (m.options.maxPlayers < 0 || m.options.maxPlayers > limits.maxPlayersPerRoom)) {
    problem = "maximum of " + std::to_string(m.options.maxPlayers) +
              " players outside the server's range 0.." + std::to_string(limits.maxPlayersPerRoom);
  }
  if (problem) {
    Fail(c, RoomOperation::CREATE, ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  std::string name = m.roomName.empty() ? UniqueRoomName() : m.roomName;
  // Asked locally first, since a claim would not reveal the clash when this server is already the
  // holder.
  if (rooms_.count(name) > 0) {
    Fail(c, RoomOperation::CREATE, ErrorCode::NAME_TAKEN, "room \"" + name + "\" exists");
    return;
  }
  // Placement comes before the claim because the name is claimed for the server that will host the
  // room, not for the one that was asked.
  ServerListing target = Placement();
  std::string holder = directory_->Claim(name, target.id);
  // A name the player chose must be unique across servers, so without the directory the create
  // fails. A generated name may go ahead on this server alone.
  if (holder.empty() && !m.roomName.empty()) {
    Fail(c, RoomOperation::CREATE, ErrorCode::NOT_ALLOWED,
         "the room directory is unreachable: the name \"" + name +
             "\" cannot be claimed across servers now");
    return;
  }
  if (holder.empty()) {
    holder = selfId_;  // a fresh random name: this server's own room
  }
  // The claim can return this server even when Placement chose another, for example when a
  // different server claimed the name on its behalf. The room is then created here, where the name
  // is held.
  if (holder != selfId_ && holder != target.id) {
    Fail(c, RoomOperation::CREATE, ErrorCode::NAME_TAKEN,
         "room \"" + name + "\" exists on another server");
    return;
  }
  if (holder != selfId_) {
    // Counts the room as if it were full, since the players who will follow its creator cannot be
    // known yet. A room for 4 adds 4 to that server's load in the placements of the next two
    // seconds.
    int cap = m.options.maxPlayers > 0 ? m.options.maxPlayers : limits.maxPlayersPerRoom;
    placed_.push_back({clock_(), holder, cap});
    SendRedirect(c, RoomOperation::CREATE, target.host, target.port, name);
    return;
  }
  if (static_cast<int>(rooms_.size()) >= limits.maxRooms) {
    // The name was claimed above and no room will carry it, so it is given back; otherwise it
    // would stay taken.
    directory_->Release(name, selfId_);
    Fail(c, RoomOperation::CREATE, ErrorCode::ROOM_LIMIT,
         "the server holds its maximum of " + std::to_string(limits.maxRooms) + " rooms");
    return;
  }
  auto room = std::make_unique<Room>();
  room->name = name;
  room->scope = c.scope;
  room->contentVersion = c.contentVersion;
  room->lobby = m.lobby;
  // Merging into an empty table drops entries with a none value, which plain assignment would have
  // stored.
  room->properties.Merge(m.options.customProperties);
  room->lobbyKeys = m.options.lobbyKeys;
  room->maxPlayers = m.options.maxPlayers;
  room->open = m.options.open;
  room->visible = m.options.visible;
  room->sequence = nextRoomSequence_++;
  // Taken before the move. The map owns the room through a pointer, so the object and this
  // reference stay put.
  Room& r = *room;
  rooms_[name] = std::move(room);
  Join(c, r, std::move(m.playerProperties));
}

void RoomServer::Handle(Client& c, wire::JoinRoom& m) {
  if (!RoomOperationAllowed(c, RoomOperation::JOIN, m.playerProperties)) {
    return;
  }
  if (auto problem = CheckName("room name", m.roomName, false)) {
    Fail(c, RoomOperation::JOIN, ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  auto it = rooms_.find(m.roomName);
  if (it == rooms_.end()) {
    JoinElsewhere(c, m);
    return;
  }
  // Goes through the listed form so that a join gets the same answer whether the room is here or
  // on another server.
  if (auto problem = JoinProblem(c, Listing(*it->second))) {
    Fail(c, RoomOperation::JOIN, problem->first, problem->second);
  } else {
    Join(c, *it->second, std::move(m.playerProperties));
  }
}

// Looks for the room in the other servers' listings and sends the client there. The first room of
// that name decides the answer, even when it cannot be joined, so the client hears why instead of
// "not found".
void RoomServer::JoinElsewhere(Client& c, wire::JoinRoom& m) {
  for (const ServerListing& server : directory_->Servers()) {
    if (server.id == selfId_) {
      continue;
    }
    for (const ListedRoom& room : server.listed) {
      if (room.name != m.roomName) {
        continue;
      }
      if (auto problem = JoinProblem(c, room)) {
        Fail(c, RoomOperation::JOIN, problem->first, problem->second);
      } else {
        SendRedirect(c, RoomOperation::JOIN, server.host, server.port, room.name);
      }
      return;
    }
  }
  Fail(c, RoomOperation::JOIN, ErrorCode::ROOM_NOT_FOUND,
       directory_->Reachable() ? "no room \"" + m.roomName + "\""
                               : "no room \"" + m.roomName +
                                     "\" on this server, and the room directory is unreachable: "
                                     "rooms on other servers cannot be joined now");
}

std::optional<std::pair<ErrorCode, std::string>> RoomServer::JoinProblem(
    const Client& c, const ListedRoom& room) const {
  // A room of another app or game version is reported as missing, so its existence is not
  // revealed. The order of the tests settles which reason is given when several apply. Visibility
  // is not tested: a hidden room can still be joined by its name.
  if (room.scope != c.scope) {
    return std::pair{ErrorCode::ROOM_NOT_FOUND, "no room \"" + room.name + "\""};
  }
  if (room.contentVersion != c.contentVersion) {
    return std::pair{ErrorCode::VERSION_MISMATCH,
                     "room \"" + room.name + "\" runs content version " +
                         std::to_string(room.contentVersion) + ", this game has content version " +
                         std::to_string(c.contentVersion) + "; players of both builds cannot meet"};
  }
  if (!room.open) {
    return std::pair{ErrorCode::ROOM_CLOSED, "room \"" + room.name + "\" is closed"};
  }
  if (room.playerCount >= room.cap) {
    return std::pair{ErrorCode::ROOM_FULL, "room \"" + room.name + "\" is full"};
  }
  return std::nullopt;
}

// Adds the client and brings it up to date. The caller must have made sure that the client is in
// no room and that this one has space, for nothing is checked here.
void RoomServer::Join(Client& c, Room& room, PropertyTable playerProperties) {
  Member member;
  member.client = c.id;
  // Numbers are handed out upwards and not reused within a room, so a late message about a player
  // who left cannot be taken for one about a newcomer.
  member.actor = room.nextActor++;
  member.userName = c.userName;
  member.properties.Merge(playerProperties);
  // 0 stands for no master yet, so the first player to join, the creator, becomes master.
  if (room.masterActor == 0) {
    room.masterActor = member.actor;
  }
  c.room = &room;
  c.actor = member.actor;
  // Inserted before the snapshot is built, so the player list sent to the client includes the
  // client itself.
  room.members[member.actor] = member;
  listingChanged_ = true;

  wire::Joined joined;
  joined.room = {room.name, room.properties, room.lobbyKeys,  room.maxPlayers,
                 room.open, room.visible,    room.masterActor};
  joined.localActor = member.actor;
  for (const auto& [actor, m] : room.members) {
    joined.players.push_back({actor, m.userName, m.properties});
  }
  // The order matters: the room and its players first, then the existing objects in the order they
  // were created, so that the owner of each object is already known when it arrives.
  Send(c, joined);
  for (const CachedSpawn& cached : room.spawns) {
    Send(c, wire::Instantiated{cached.owner, cached.spawn});
  }
  // The newcomer is left out, as it has just been told the same in the snapshot.
  Broadcast(room, wire::PlayerEntered{{member.actor, member.userName, member.properties}},
            member.actor);
}

// Takes the client out of its room along with its objects and view ids. The client must be in a
// room. No separate message goes out for each object; the others get PlayerLeft.
void RoomServer::RemoveFromRoom(Client& c, bool tellLeaver) {
  Room& room = *c.room;
  int32_t actor = c.actor;
  room.members.erase(actor);
  // Without this, later joiners would be sent objects of a player who is gone. The view ids go
  // too, so that remote calls to them are refused.
  std::erase_if(room.spawns, [&](const CachedSpawn& s) { return s.owner == actor; });
  std::erase_if(room.viewOwners, [&](const auto& entry) { return entry.second == actor; });
  c.room = nullptr;
  c.actor = 0;
  listingChanged_ = true;
  if (tellLeaver) {
    Send(c, wire::Left{});
  }
  if (room.members.empty()) {
    // Copied because erasing destroys the room that holds the name, and the directory still needs
    // it. The name is freed after the room is gone, so no other server can claim it while the room
    // exists.
    std::string name = room.name;
    rooms_.erase(name);
    directory_->Release(name, selfId_);
    return;
  }
  // Sent before the master changes, so the members drop the old master first and then hear who
  // replaces it.
  Broadcast(room, wire::PlayerLeft{actor});
  if (room.masterActor == actor) {
    room.masterActor = room.members.begin()->first;
    Broadcast(room, wire::MasterSwitched{room.masterActor});
  }
}

void RoomServer::Handle(Client& c, wire::LeaveRoom&) {
  if (InRoom(c, "leave-room")) {
    RemoveFromRoom(c, true);
  }
}

// ---- Properties -------------------------------------------------------------------------

void RoomServer::Handle(Client& c, wire::SetRoomProperties& m) {
  if (!InRoom(c, "set-room-properties")) {
    return;
  }
  // Works on a copy, so a refused change leaves the room as it was. Any member may change room
  // properties, not just the master.
  PropertyTable merged = c.room->properties;
  merged.Merge(m.changes);
  std::optional<std::string> problem = CheckTable("room properties", m.changes);
  // Counts the merged table, not just the changes: at a cap of 10, a full table still accepts a
  // new value for an existing key but not an eleventh key.
  if (!problem && merged.Count() > settings_.limits.maxProperties) {
    problem = "the merged table would hold " + std::to_string(merged.Count()) + " keys";
  }
  if (problem) {
    Refuse(c, "set-room-properties", ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  c.room->properties = std::move(merged);
  listingChanged_ = true;
  // Sends the changes rather than the whole table. The sender is included, so it sees its change
  // in the same order relative to others' changes as the rest of the room does.
  Broadcast(*c.room, wire::RoomPropertiesChanged{c.actor, m.changes});
}

void RoomServer::Handle(Client& c, wire::SetPlayerProperties& m) {
  if (!InRoom(c, "set-player-properties")) {
    return;
  }
  // A player's properties belong to that player; not even the master may set them for someone
  // else.
  if (m.actor != c.actor) {
    Refuse(c, "set-player-properties", ErrorCode::NOT_ALLOWED,
           "actor " + std::to_string(m.actor) + " is not its own player");
    return;
  }
  Member& member = c.room->members[c.actor];
  PropertyTable merged = member.properties;
  merged.Merge(m.changes);
  std::optional<std::string> problem = CheckTable("player properties", m.changes);
  if (!problem && merged.Count() > settings_.limits.maxProperties) {
    problem = "the merged table would hold " + std::to_string(merged.Count()) + " keys";
  }
  if (problem) {
    Refuse(c, "set-player-properties", ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  member.properties = std::move(merged);
  Broadcast(*c.room, wire::PlayerPropertiesChanged{c.actor, m.changes});
}

void RoomServer::Handle(Client& c, wire::SetRoomFlag& m) {
  if (!InRoom(c, "set-room-flag")) {
    return;
  }
  Room& room = *c.room;
  if (room.masterActor != c.actor) {
    Refuse(c, "set-room-flag", ErrorCode::NOT_ALLOWED, "only the master client sets the flags");
    return;
  }
  if (m.flag == static_cast<int32_t>(RoomFlag::OPEN)) {
    room.open = m.value;
  } else if (m.flag == static_cast<int32_t>(RoomFlag::VISIBLE)) {
    room.visible = m.value;
  } else {
    Refuse(c, "set-room-flag", ErrorCode::INVALID_REQUEST,
           "unknown flag " + std::to_string(m.flag));
    return;
  }
  listingChanged_ = true;
  // Both flags are sent even though one changed, so a client replaces its pair instead of tracking
  // which one moved.
  Broadcast(room, wire::RoomFlagsChanged{room.open, room.visible});
}

// ---- Objects ----------------------------------------------------------------------------

void RoomServer::Handle(Client& c, wire::Instantiate& m) {
  if (!InRoom(c, "instantiate")) {
    return;
  }
  const ServerLimits& limits = settings_.limits;
  Room& room = *c.room;
  const wire::Spawn& spawn = m.spawn;
  // All checks come before the first change, so a refused spawn leaves neither view ids nor a
  // cached object behind.
  std::optional<std::string> problem = CheckName("template name", spawn.templateName, false);
  if (!problem) {
    problem = CheckValues("instantiation data", spawn.data, limits.maxValuesPerCall);
  }
  if (!problem &&
      (spawn.viewIds.empty() || static_cast<int>(spawn.viewIds.size()) > limits.maxViewsPerSpawn)) {
    problem = std::to_string(spawn.viewIds.size()) + " view ids outside 1.." +
              std::to_string(limits.maxViewsPerSpawn);
  }
  int owned =
      static_cast<int>(std::count_if(room.spawns.begin(), room.spawns.end(),
                                     [&](const CachedSpawn& s) { return s.owner == c.actor; }));
  if (!problem && owned >= limits.maxSpawnsPerPlayer) {
    problem =
        "the player holds its cap of " + std::to_string(limits.maxSpawnsPerPlayer) + " objects";
  }
  std::set<int32_t> ids;
  for (int32_t id : spawn.viewIds) {
    if (problem) {
      break;
    }
    // Each id must be positive, lie in the sender's own block, be free in the room and appear once
    // in the request. The separate set catches repeats such as 5, 5, which viewOwners cannot show
    // because nothing is recorded yet.
    if (id <= 0 || ViewIdBlockOwner(id) != c.actor || room.viewOwners.count(id) > 0 ||
        !ids.insert(id).second) {
      problem = "view id " + std::to_string(id) + " is taken or outside the player's block";
    }
  }
  if (problem) {
    Refuse(c, "instantiate", ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  for (int32_t id : spawn.viewIds) {
    room.viewOwners[id] = c.actor;
  }
  // Kept so that Join can replay the object to later joiners. Each view id in viewOwners belongs
  // to one of these entries, and both are removed together.
  room.spawns.push_back({c.actor, spawn});
  // The sender is skipped because it created the object itself before the request arrived.
  Broadcast(room, wire::Instantiated{c.actor, spawn}, c.actor);
}

// Accepts any view id of the object, not just its first, and removes the whole object.
void RoomServer::Handle(Client& c, wire::Destroy& m) {
  if (!InRoom(c, "destroy")) {
    return;
  }
  Room& room = *c.room;
  auto owner = room.viewOwners.find(m.viewId);
  if (owner == room.viewOwners.end() || owner->second != c.actor) {
    Refuse(c, "destroy", ErrorCode::NOT_ALLOWED,
           "view " + std::to_string(m.viewId) + " is not the player's own");
    return;
  }
  auto spawn = std::find_if(room.spawns.begin(), room.spawns.end(), [&](const CachedSpawn& s) {
    return std::find(s.spawn.viewIds.begin(), s.spawn.viewIds.end(), m.viewId) !=
           s.spawn.viewIds.end();
  });
  int32_t rootId = m.viewId;
  if (spawn != room.spawns.end()) {
    // Clients are told the first id of the spawn. For an object with ids 7, 8 and 9, a request
    // naming 8 frees all three and announces 7.
    rootId = spawn->spawn.viewIds.front();
    for (int32_t id : spawn->spawn.viewIds) {
      room.viewOwners.erase(id);
    }
    room.spawns.erase(spawn);
  }
  Broadcast(room, wire::Destroyed{rootId}, c.actor);
}

// ---- Relays -----------------------------------------------------------------------------

void RoomServer::Handle(Client& c, wire::RemoteCall& m) {
  if (!InRoom(c, "remote-call")) {
    return;
  }
  Room& room = *c.room;
  if (!RemoteCallAllowed(m.operation)) {
    // The name's length has not been limited at this point, so it is cut before it goes into the
    // log and the answer.
    std::string shown = m.operation.substr(0, settings_.limits.maxNameLength);
    Refuse(c, "remote-call", ErrorCode::UNKNOWN_OPERATION,
           "\"" + shown + "\" is not a registered operation");
    return;
  }
  std::optional<std::string> problem =
      CheckValues("remote call arguments", m.args, settings_.limits.maxValuesPerCall);
  // Scene views pass without a lookup, since they are not recorded in viewOwners. The sender need
  // not own the view: calling another player's object is allowed.
  if (!problem && !IsSceneViewId(m.viewId) && room.viewOwners.count(m.viewId) == 0) {
    problem = "no view " + std::to_string(m.viewId) + " in the room";
  }
  if (!problem && (m.target < 0 || m.target > static_cast<int32_t>(RemoteTarget::MASTER))) {
    problem = "unknown target " + std::to_string(m.target);
  }
  if (problem) {
    Refuse(c, "remote-call", ErrorCode::INVALID_REQUEST, *problem);
    return;
  }
  // The actor comes from the connection and not from the message, so a client cannot call in
  // another player's name.
  wire::RemoteCallRelayed relayed{c.actor, m.viewId, m.operation, std::move(m.args)};
  switch (static_cast<RemoteTarget>(m.target)) {
    case RemoteTarget::ALL:
      Broadcast(room, relayed);
      break;
    case RemoteTarget::OTHERS:
      Broadcast(room, relayed, c.actor);
      break;
    case RemoteTarget::MASTER:
      // The master may be the caller, which then gets its own call back. The lookup finds a member
      // because RemoveFromRoom appoints a new master whenever the old one leaves.
      link_.Send(room.members[room.masterActor].client, wire::Encode(relayed), Delivery::RELIABLE);
      break;
  }
}

// Relays one tick of streams, judging each entry by itself: of 5 entries with 2 for foreign views,
// 3 are relayed and one notice tells of the 2.
void RoomServer::Handle(Client& c, wire::Serialize& m) {
  if (!InRoom(c, "serialize")) {
    return;
  }
  const ServerLimits& limits = settings_.limits;
  Room& room = *c.room;
  if (static_cast<int>(m.entries.size()) > limits.maxStreamEntries) {
    Refuse(c, "serialize", ErrorCode::INVALID_REQUEST,
           std::to_string(m.entries.size()) + " entries over the cap of " +
               std::to_string(limits.maxStreamEntries));
    return;
  }
  wire::Serialized relayed{c.actor, m.tick, {}};
  int refused = 0;
  std::optional<std::string> firstProblem;
  for (wire::StreamEntry& entry : m.entries) {
    // Streams of scene views may be written by the current master; those of spawned views by the
    // player who owns them.
    bool owns = IsSceneViewId(entry.viewId) ? room.masterActor == c.actor : [&] {
      auto owner = room.viewOwners.find(entry.viewId);
      return owner != room.viewOwners.end() && owner->second == c.actor;
    }();
    std::optional<std::string> problem;
    if (!owns) {
      problem = "a stream for view " + std::to_string(entry.viewId) + ", which it does not own";
    } else {
      problem = CheckValues("a stream", entry.values, limits.maxStreamValues);
    }
    if (problem) {
      // Keeps the first reason for the notice and counts the rest.
      if (refused++ == 0) {
        firstProblem = std::move(problem);
      }
      continue;
    }
    relayed.entries.push_back(std::move(entry));
  }
  // One answer per request, however many of its entries were refused.
  if (refused == 1) {
    Refuse(c, "serialize", ErrorCode::NOT_ALLOWED, *firstProblem);
  } else if (refused > 1) {
    Refuse(c, "serialize", ErrorCode::NOT_ALLOWED,
           std::to_string(refused) + " entries refused, the first " + *firstProblem);
  }
  // An empty tick is not sent when every entry was refused or none came.
  if (!relayed.entries.empty()) {
    Broadcast(room, relayed, c.actor, Delivery::SEQUENCED);
  }
}

// ---- Directory --------------------------------------------------------------------------

void RoomServer::UseDirectory(RoomDirectory& directory, std::string host, uint16_t port) {
  // The directory is kept by address and not owned, so it must outlive its use here.
  directory_ = &directory;
  selfHost_ = std::move(host);
  selfPort_ = port;
  // Host and port together identify this server among the others, so the pair must differ between
  // servers that share a directory.
  selfId_ = selfHost_ + ":" + std::to_string(port);
  // Makes the interval count as elapsed, so the Heartbeat below publishes at once.
  lastPublish_ = -PUBLISH_INTERVAL;
  Heartbeat();
}

// Meant to be called often; it publishes at most every quarter of a second after a change and once
// a second without one. A change 0.1 seconds after the last publish waits for the first call at
// 0.25 or later.
void RoomServer::Heartbeat() {
  double now = clock_();
  double since = now - lastPublish_;
  if (since < PUBLISH_INTERVAL && !(listingChanged_ && since >= CHANGE_PUBLISH_INTERVAL)) {
    return;
  }
  lastPublish_ = now;
  // Cleared before the listing is built from current state, so changes made up to now are covered
  // by this publish.
  listingChanged_ = false;
  directory_->Publish(OwnListing());
}

// Describes this server as of now. The room count covers all rooms even when the list stops at its
// limit, so placement elsewhere still sees the true number.
ServerListing RoomServer::OwnListing() const {
  ServerListing listing;
  listing.id = selfId_;
  listing.host = selfHost_;
  listing.port = selfPort_;
  listing.load = ClientCount();
  listing.maxClients = settings_.limits.maxClients;
  listing.rooms = RoomCount();
  listing.maxRooms = settings_.limits.maxRooms;
  for (const auto& [name, room] : rooms_) {
    if (listing.listed.size() >= MAX_LISTED_ROOMS) {
      break;
    }
    listing.listed.push_back(Listing(*room));
  }
  return listing;
}

// ---- Introspection ----------------------------------------------------------------------

std::optional<RoomServer::RoomInfo> RoomServer::FindRoom(std::string_view name) const {
  // Looking up by string_view without building a string relies on the map having a transparent
  // comparator.
  auto it = rooms_.find(name);
  if (it == rooms_.end()) {
    return std::nullopt;
  }
  const Room& r = *it->second;
  // A copy, so the caller can keep it after the room changes or closes.
  RoomInfo info{r.name,
                static_cast<int>(r.members.size()),
                r.maxPlayers,
                r.open,
                r.visible,
                r.masterActor,
                {},
                r.properties,
                static_cast<int>(r.spawns.size())};
  for (const auto& [actor, member] : r.members) {
    info.actors.push_back(actor);
  }
  return info;
}

std::vector<std::string> RoomServer::RoomNames() const {
  std::vector<std::string> names;
  for (const auto& [name, room] : rooms_) {
    names.push_back(name);
  }
  return names;
}

}  // namespace engine
