/*
 * Runs an ENet host on the loopback address that forwards each packet to the other peers of the
 * sender's group. Start opens the host, after which Port gives the bound port and Run serves until
 * the stop flag is set. Run destroys the host when it ends, so Start can then be called again.
 */
#include "bench/baselines/EnetRelayBaseline.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/EnetSupport.h"

namespace bench {

using namespace engine;

struct EnetRelayBaseline::Impl {
  void Handle(ENetEvent& e) {
    if (e.type != ENET_EVENT_TYPE_RECEIVE) {
      return;
    }
    // The group's index plus one; 0 until the peer names its group.
    auto slot = reinterpret_cast<uintptr_t>(e.peer->data);
    if (slot == 0) {
      // Streams travel on another channel, so one may come before the group's name.
      if (e.channelID != 0 || e.packet->dataLength != 4) {
        enet_packet_destroy(e.packet);
        return;
      }
      uint32_t index = 0;
      std::memcpy(&index, e.packet->data, std::min<size_t>(4, e.packet->dataLength));
      if (groups.size() <= index) {
        groups.resize(index + 1);
      }
      groups[index].push_back(e.peer);
      // Storing index plus one keeps group 0 distinct from a peer that has not named a group.
      e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1);
      enet_packet_destroy(e.packet);
      return;
    }
    for (ENetPeer* other : groups[slot - 1]) {
      if (other != e.peer) {
        // Only the reliable flag is carried over to the copy.
        ENetPacket* copy = enet_packet_create(e.packet->data, e.packet->dataLength,
                                              e.packet->flags & ENET_PACKET_FLAG_RELIABLE);
        // ENet takes ownership of the packet only when the send succeeds.
        if (enet_peer_send(other, e.channelID, copy) != 0) {
          enet_packet_destroy(copy);
        }
      }
    }
    enet_packet_destroy(e.packet);
  }

  ENetHost* host = nullptr;
  uint16_t port = 0;
  std::vector<std::vector<ENetPeer*>> groups;
};

EnetRelayBaseline::EnetRelayBaseline() : impl_(std::make_unique<Impl>()) {}

EnetRelayBaseline::~EnetRelayBaseline() {
  if (impl_->host) {
    enet_host_destroy(impl_->host);
  }
}

bool EnetRelayBaseline::Start(size_t peers) {
  if (impl_->host || !enet_support::Initialize()) {
    return false;
  }
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  // Port 0 lets the system pick a free port, which is read back from the socket below.
  address.port = 0;
  impl_->host = enet_host_create(&address, peers + 16, enet_support::CHANNEL_COUNT, 0, 0);
  if (!impl_->host) {
    return false;
  }
  ENetAddress bound{};
  enet_socket_get_address(impl_->host->socket, &bound);
  impl_->port = bound.port;
  return true;
}

uint16_t EnetRelayBaseline::Port() const {
  return impl_->port;
}

void EnetRelayBaseline::Run(const std::atomic<bool>& stop) {
  if (!impl_->host) {
    return;
  }
  ENetEvent event;
  while (!stop) {
    // Waits at most 2 ms, so a quiet relay still notices the stop flag promptly.
    int result = enet_host_service(impl_->host, &event, 2);
    while (result > 0) {
      impl_->Handle(event);
      // Drains events that are already queued without waiting again.
      result = enet_host_check_events(impl_->host, &event);
    }
    enet_host_flush(impl_->host);
  }
  enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  // The stored peers belonged to the destroyed host.
  impl_->groups.clear();
}

}  // namespace bench
