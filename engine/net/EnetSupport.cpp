/*
 * Turns the engine's terms into ENet calls for the transports. Library start runs once per process
 * and its result is kept for later callers. Both send paths build a packet from the bytes and the
 * delivery, then queue it on the matching channel; a packet that no peer accepted is destroyed
 * here, since ENet owns only those it has queued.
 */
#include "engine/net/EnetSupport.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::enet_support {

bool Initialize() {
  static std::once_flag once;
  static bool ready = false;
  // Concurrent first callers block here until one of them has finished, so none reads `ready`
  // early. A failed start is final: later calls return false without trying again.
  std::call_once(once, [] {
    ready = enet_initialize() == 0;
    if (ready) {
      std::atexit(enet_deinitialize);
    } else {
      Log::Error("net: the ENet library failed to start");
    }
  });
  return ready;
}

std::string HostText(const ENetAddress& address) {
  char text[64] = {};
  if (enet_address_get_host_ip(&address, text, sizeof(text)) != 0) {
    return "unknown";
  }
  return text;
}

void UseBusySocketBuffers(ENetHost* host) {
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, BUSY_SOCKET_BUFFER_BYTES);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, BUSY_SOCKET_BUFFER_BYTES);
}

void KeepEveryUnreliablePacket(ENetPeer* peer) {
  // No deceleration: the throttle stays at its start, which sends everything.
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

namespace {

uint8_t Channel(Delivery delivery) {
  return delivery == Delivery::RELIABLE ? 0 : 1;
}

// ENet copies the bytes, so the caller may reuse its vector at once. Without the reliable flag a
// packet is unreliable but sequenced.
ENetPacket* MakePacket(const std::vector<uint8_t>& bytes, Delivery delivery) {
  return enet_packet_create(bytes.data(), bytes.size(),
                            delivery == Delivery::RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0);
}

}  // namespace

bool Send(ENetPeer* peer, const std::vector<uint8_t>& bytes, Delivery delivery) {
  ENetPacket* packet = MakePacket(bytes, delivery);
  if (!packet) {
    return false;
  }
  // A refused packet still belongs to the caller, so it is destroyed here.
  if (enet_peer_send(peer, Channel(delivery), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void SendToAll(const std::vector<ENetPeer*>& peers, const std::vector<uint8_t>& bytes,
               Delivery delivery) {
  if (peers.empty()) {
    return;
  }
  ENetPacket* packet = MakePacket(bytes, delivery);
  if (!packet) {
    return;
  }
  for (ENetPeer* peer : peers) {
    enet_peer_send(peer, Channel(delivery), packet);
  }
  if (packet->referenceCount == 0) {
    enet_packet_destroy(packet);  // every peer refused it
  }
}

}  // namespace engine::enet_support
