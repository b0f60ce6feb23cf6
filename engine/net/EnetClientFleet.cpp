/*
 * Drives many client connections through one ENet host, so a single Poll serves them all. Each
 * connection is known by its index, which is stored directly in its ENet peer's data pointer and
 * read back when an event arrives. Reconnect gives an index a new peer and marks the old one as
 * closed, so that late events from it are not reported under that index. Connect must succeed
 * before the other calls have anything to work on.
 */
#include "engine/net/EnetClientFleet.h"

#include "engine/core/Log.h"
#include "engine/net/EnetSupport.h"

namespace engine {
namespace {

// Cannot clash with a connection index, since those come from non-negative ints.
constexpr uintptr_t CLOSED = UINTPTR_MAX;

}  // namespace

struct EnetClientFleet::Impl {
  ENetHost* host = nullptr;
  std::vector<ENetPeer*> peers;
};

EnetClientFleet::EnetClientFleet() : impl_(std::make_unique<Impl>()) {}

EnetClientFleet::~EnetClientFleet() {
  // Peers live in memory owned by the host, so they must be reset before it is destroyed. A reset
  // drops the connection without telling the other end.
  for (ENetPeer* peer : impl_->peers) {
    enet_peer_reset(peer);
  }
  if (impl_->host) {
    enet_host_destroy(impl_->host);
  }
}

bool EnetClientFleet::Connect(const std::string& host, uint16_t port, int connections) {
  // An existing host means the fleet has already been connected, so a second call is refused.
  if (impl_->host || connections < 0 || !enet_support::Initialize()) {
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Log::Error("net: the fleet cannot resolve '" + host + "'");
    return false;
  }
  address.port = port;
  // Room for each connection to be moved once while its old peer closes.
  impl_->host = enet_host_create(nullptr, 2 * static_cast<size_t>(connections) + 1,
                                 enet_support::CHANNEL_COUNT, 0, 0);
  if (!impl_->host) {
    return false;
  }
  enet_support::UseBusySocketBuffers(impl_->host);
  for (int i = 0; i < connections; ++i) {
    ENetPeer* peer = enet_host_connect(impl_->host, &address, enet_support::CHANNEL_COUNT, 0);
    if (!peer) {
      return false;
    }
    // The index is stored as the pointer's value, so nothing is allocated or freed. Events are
    // only dispatched from Poll, so setting it after the connect call is early enough.
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(i));
    impl_->peers.push_back(peer);
  }
  return true;
}

bool EnetClientFleet::Reconnect(int connection, const std::string& host, uint16_t port) {
  if (!impl_->host || connection < 0 || static_cast<size_t>(connection) >= impl_->peers.size()) {
    return false;
  }
  // The name is resolved before the old peer is touched, so a failed lookup leaves the current
  // connection as it was.
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Log::Error("net: the fleet cannot resolve '" + host + "'");
    return false;
  }
  address.port = port;
  // A reference to the array slot, so the assignment at the end makes Send use the new peer.
  ENetPeer*& peer = impl_->peers[static_cast<size_t>(connection)];
  peer->data = reinterpret_cast<void*>(CLOSED);
  // Lets packets already queued go out before disconnecting, which is why the old peer can still
  // produce events for a while.
  enet_peer_disconnect_later(peer, 0);
  ENetPeer* moved = enet_host_connect(impl_->host, &address, enet_support::CHANNEL_COUNT, 0);
  if (!moved) {
    return false;
  }
  moved->data = reinterpret_cast<void*>(static_cast<uintptr_t>(connection));
  peer = moved;
  return true;
}

void EnetClientFleet::Poll(const std::function<void(const Event&)>& onEvent) {
  if (!impl_->host) {
    return;
  }
  ENetEvent e;
  // A timeout of 0 never waits; the loop drains what is ready and ends on 0 for no event or a
  // negative value for an error.
  while (enet_host_service(impl_->host, &e, 0) > 0) {
    if (reinterpret_cast<uintptr_t>(e.peer->data) == CLOSED) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        // A received packet belongs to the receiver, so even an ignored one must be destroyed or
        // it leaks.
        enet_packet_destroy(e.packet);
      }
      continue;  // a connection that was moved elsewhere
    }
    Event event;
    event.connection = static_cast<int>(reinterpret_cast<uintptr_t>(e.peer->data));
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        event.kind = Event::Kind::CONNECTED;
        onEvent(event);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        event.kind = Event::Kind::RECEIVED;
        // Points into the ENet packet, which is destroyed right after the callback; a callback
        // that needs the bytes later must copy them.
        event.data = e.packet->data;
        event.size = e.packet->dataLength;
        onEvent(event);
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        event.kind = Event::Kind::DISCONNECTED;
        onEvent(event);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

void EnetClientFleet::Send(int connection, const std::vector<uint8_t>& bytes, Delivery delivery) {
  if (connection >= 0 && static_cast<size_t>(connection) < impl_->peers.size()) {
    enet_support::Send(impl_->peers[static_cast<size_t>(connection)], bytes, delivery);
  }
}

void EnetClientFleet::Flush() {
  if (impl_->host) {
    // Sends queued packets without dispatching events, so no callback runs from here.
    enet_host_flush(impl_->host);
  }
}

EnetClientFleet::WireCounts EnetClientFleet::Counts() const {
  WireCounts counts;
  if (const ENetHost* host = impl_->host) {
    // Totals of the whole host, so they include traffic of peers that Reconnect has replaced.
    counts.bytesIn = host->totalReceivedData;
    counts.datagramsIn = host->totalReceivedPackets;
    counts.bytesOut = host->totalSentData;
    counts.datagramsOut = host->totalSentPackets;
  }
  return counts;
}

}  // namespace engine
