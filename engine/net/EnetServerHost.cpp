#include "engine/net/EnetServerHost.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/EnetSupport.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
// How long the packets of one read are handled before what they caused is sent.
constexpr auto MAX_SLICE_TIME = std::chrono::microseconds(200);

}  // namespace

struct EnetServerHost::Impl final : ServerLink {
  explicit Impl(ServerSettings settings)
      : limits(settings.limits), server(std::move(settings), *this) {}

  void Send(ClientId client, const std::vector<uint8_t>& bytes, Delivery delivery) override {
    auto it = peers.find(client);
    if (it != peers.end()) {
      enet_support::Send(it->second, bytes, delivery);
    }
  }
  void Close(ClientId client) override {
    auto it = peers.find(client);
    if (it == peers.end()) {
      return;
    }
    ENetPeer* peer = it->second;
    peers.erase(it);
    peer->data = nullptr;
    enet_peer_disconnect_later(peer, enet_support::SERVER_CLOSE);
  }

  void Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        ClientId id = nextId++;
        if (nextId == 0) {
          nextId = 1;
        }
        event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet_support::KeepEveryUnreliablePacket(event.peer);
        peers[id] = event.peer;
        server.Accept(id, enet_support::HostText(event.peer->address));
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        auto id = static_cast<ClientId>(reinterpret_cast<uintptr_t>(event.peer->data));
        if (id != 0) {
          server.Receive(id, event.packet->data, event.packet->dataLength);
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto id = static_cast<ClientId>(reinterpret_cast<uintptr_t>(event.peer->data));
        event.peer->data = nullptr;
        if (id != 0) {
          peers.erase(id);
          server.Closed(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  // Bytes queued for the peer and sent but not yet acknowledged.
  static size_t Queued(ENetPeer* peer) {
    size_t total = 0;
    for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
      for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list);
           it = enet_list_next(it)) {
        auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
        total += command->packet ? command->packet->dataLength : 0;
      }
    }
    return total;
  }

  // Cuts every peer over the queue cap, dropping what waits for it at once.
  void CutStalled() {
    struct Stall {
      ClientId id;
      ENetPeer* peer;
      size_t queued;
    };
    std::vector<Stall> stalled;
    for (const auto& [id, peer] : peers) {
      size_t queued = Queued(peer);
      if (queued > limits.maxQueuedBytes) {
        stalled.push_back({id, peer, queued});
      }
    }
    for (const Stall& s : stalled) {
      server.Stalled(s.id, s.queued);  // closes it through Close
      peers.erase(s.id);
      s.peer->data = nullptr;
      enet_peer_disconnect_now(s.peer, enet_support::SERVER_CLOSE);
    }
  }

  // Delays in buckets of a quarter octave from 1 microsecond up.
  static constexpr int BUCKETS = 120;
  static int Bucket(double microseconds) {
    int b = microseconds <= 1 ? 0 : static_cast<int>(std::log2(microseconds) * 4);
    return std::min(b, BUCKETS - 1);
  }
  static double BucketMicroseconds(int b) { return std::exp2((b + 0.5) / 4.0); }

  ServerLimits limits;
  RoomServer server;
  std::atomic<bool> measureDelay{false};
  std::array<int64_t, BUCKETS> delays{};
  int64_t measured = 0;
  ENetHost* host = nullptr;
  std::unordered_map<ClientId, ENetPeer*> peers;
  std::chrono::steady_clock::time_point nextQueueCheck{};
  std::chrono::steady_clock::time_point readTime{};
  int64_t batchReceived = 0;
  ClientId nextId = 1;
};

EnetServerHost::EnetServerHost(ServerSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

EnetServerHost::~EnetServerHost() {
  Stop();
}

bool EnetServerHost::Start(const std::string& bindAddress, uint16_t port) {
  if (impl_->host || !enet_support::Initialize()) {
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
    Log::Error("net server: cannot read bind address \"" + bindAddress + "\"");
    return false;
  }
  address.port = port;
  const ServerLimits& limits = impl_->limits;
  size_t peerCount =
      std::min<size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID, static_cast<size_t>(limits.maxClients) + 64);
  ENetHost* host = enet_host_create(&address, peerCount, enet_support::CHANNEL_COUNT, 0, 0);
  if (!host) {
    Log::Error("net server: cannot bind " + bindAddress + ":" + std::to_string(port));
    return false;
  }
  enet_support::UseBusySocketBuffers(host);
  host->maximumPacketSize = 2 * limits.maxPacketBytes;
  host->maximumWaitingData = limits.maxWaitingBytes;
  // One past the cap reaches the core, which answers it with a refusal and a cause.
  host->duplicatePeers = static_cast<size_t>(limits.maxPeersPerAddress) + 1;
  ENetAddress bound{};
  if (enet_socket_get_address(host->socket, &bound) == 0) {
    host->address.port = bound.port;
  }
  impl_->host = host;
  return true;
}

bool EnetServerHost::IsStarted() const {
  return impl_->host != nullptr;
}

uint16_t EnetServerHost::Port() const {
  return impl_->host ? impl_->host->address.port : 0;
}

void EnetServerHost::Service(int timeoutMs) {
  ENetHost* host = impl_->host;
  if (!host) {
    return;
  }
  ENetEvent event;
  int result = enet_host_service(host, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
  impl_->readTime = Clock::now();
  Clock::time_point sliceStart = impl_->readTime;
  while (result > 0) {
    impl_->batchReceived += event.type == ENET_EVENT_TYPE_RECEIVE;
    impl_->Handle(event);
    // A read brings in up to 256 datagrams; their answers go out in slices, so the first of them
    // does not wait for the last to be handled.
    if (Clock::time_point now = Clock::now(); now - sliceStart >= MAX_SLICE_TIME) {
      Flush();
      sliceStart = now;
    }
    // Drains what that read brought in without a send pass over every peer per event.
    result = enet_host_check_events(host, &event);
  }
  // A walk over every queue, so not on every pass: the cap is far above a tenth of a second's
  // traffic.
  if (Clock::now() >= impl_->nextQueueCheck) {
    impl_->nextQueueCheck = Clock::now() + std::chrono::milliseconds(100);
    impl_->CutStalled();
  }
  Flush();
  // After the flush: the batch's answers never wait for the directory.
  impl_->server.Heartbeat();
}

void EnetServerHost::Flush() {
  enet_host_flush(impl_->host);
  Clock::time_point now = Clock::now();
  if (impl_->measureDelay && impl_->batchReceived > 0) {
    // Every packet of the slice waits from its read to this flush.
    double us = std::chrono::duration<double, std::micro>(now - impl_->readTime).count();
    impl_->delays[Impl::Bucket(us)] += impl_->batchReceived;
    impl_->measured += impl_->batchReceived;
  }
  impl_->batchReceived = 0;
}

void EnetServerHost::MeasureDelay(bool on) {
  impl_->measureDelay = on;
}

EnetServerHost::DelayStats EnetServerHost::Delay() const {
  DelayStats stats;
  stats.packets = impl_->measured;
  int64_t seen = 0;
  for (int b = 0; b < Impl::BUCKETS && stats.packets > 0; ++b) {
    seen += impl_->delays[b];
    if (stats.p50Microseconds == 0 && seen * 2 >= stats.packets) {
      stats.p50Microseconds = Impl::BucketMicroseconds(b);
    }
    if (seen * 100 >= stats.packets * 99) {
      stats.p99Microseconds = Impl::BucketMicroseconds(b);
      break;
    }
  }
  return stats;
}

void EnetServerHost::Run(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed)) {
    Service(2);
  }
  Stop();
}

void EnetServerHost::Stop() {
  ENetHost* host = impl_->host;
  if (!host) {
    return;
  }
  for (auto& [id, peer] : impl_->peers) {
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, enet_support::SERVER_CLOSE);
  }
  impl_->peers.clear();
  enet_host_flush(host);
  enet_host_destroy(host);
  impl_->host = nullptr;
}

RoomServer& EnetServerHost::Server() {
  return impl_->server;
}

}  // namespace engine
