#include "engine/net/EnetServerHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// Delays in buckets of a quarter octave from 1 microsecond up.
class DelayHistogram {
 public:
  void Add(double microseconds, int64_t packets) {
    int b = microseconds <= 1 ? 0 : static_cast<int>(std::log2(microseconds) * 4);
    counts_[std::clamp(b, 0, BUCKETS - 1)] += packets;
    total_ += packets;
  }
  int64_t Total() const { return total_; }
  double Percentile(int percent) const {
    int64_t seen = 0;
    for (int b = 0; b < BUCKETS && total_ > 0; ++b) {
      seen += counts_[b];
      if (seen * 100 >= total_ * percent) {
        return std::exp2((b + 0.5) / 4.0);
      }
    }
    return 0;
  }

 private:
  static constexpr int BUCKETS = 120;
  std::array<int64_t, BUCKETS> counts_{};
  int64_t total_ = 0;
};

// Nanoseconds the calling thread has waited for a core while runnable, from an open
// /proc/thread-self/schedstat; 0 where the system does not tell.
int64_t CoreWaitNs(int fd) {
  char text[128];
  ssize_t n = fd >= 0 ? pread(fd, text, sizeof(text) - 1, 0) : -1;
  if (n <= 0) {
    return 0;
  }
  text[n] = 0;
  long long running = 0, waiting = 0;
  return std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? waiting : 0;
}

}  // namespace

struct EnetServerHost::Impl final : ServerLink {
  // `limits` is declared before `server`, so it is copied before the settings are moved away.
  explicit Impl(ServerSettings settings)
      : limits(settings.limits), server(std::move(settings), *this) {}

  void Send(ClientId client, const std::vector<uint8_t>& bytes, Delivery delivery) override {
    auto it = peers.find(client);
    if (it != peers.end()) {
      enet_support::Send(it->second, bytes, delivery);
    }
  }
  void SendToAll(const std::vector<ClientId>& clients, const std::vector<uint8_t>& bytes,
                 Delivery delivery) override {
    targets.clear();
    for (ClientId client : clients) {
      if (auto it = peers.find(client); it != peers.end()) {
        targets.push_back(it->second);
      }
    }
    enet_support::SendToAll(targets, bytes, delivery);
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

  ServerLimits limits;
  RoomServer server;
  std::atomic<bool> measureDelay{false};
  DelayHistogram added;  // the server's own time: waits for a core taken out
  DelayHistogram wall;
  int schedstat = -1;  // of the servicing thread, opened on it
  int64_t readCoreWaitNs = 0;
  ENetHost* host = nullptr;
  std::unordered_map<ClientId, ENetPeer*> peers;
  std::vector<ENetPeer*> targets;  // of the broadcast being sent
  std::chrono::steady_clock::time_point nextQueueCheck{};
  std::chrono::steady_clock::time_point readTime{};
  int64_t batchReceived = 0;
  ClientId nextId = 1;
};

EnetServerHost::EnetServerHost(ServerSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

EnetServerHost::~EnetServerHost() {
  Stop();
  if (impl_->schedstat >= 0) {
    close(impl_->schedstat);
  }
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
  if (impl_->measureDelay) {
    if (impl_->schedstat < 0) {
      impl_->schedstat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    }
    impl_->readCoreWaitNs = CoreWaitNs(impl_->schedstat);
  }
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
    // Every packet of the slice waits from its read to this flush. Time the thread spent
    // waiting for a core belongs to the machine's other work, not to the server.
    double us = std::chrono::duration<double, std::micro>(now - impl_->readTime).count();
    double waited = (CoreWaitNs(impl_->schedstat) - impl_->readCoreWaitNs) / 1000.0;
    impl_->wall.Add(us, impl_->batchReceived);
    impl_->added.Add(std::max(0.0, us - waited), impl_->batchReceived);
  }
  impl_->batchReceived = 0;
}

void EnetServerHost::MeasureDelay(bool on) {
  impl_->measureDelay = on;
}

EnetServerHost::DelayStats EnetServerHost::Delay() const {
  DelayStats stats;
  stats.packets = impl_->added.Total();
  stats.p50Microseconds = impl_->added.Percentile(50);
  stats.p99Microseconds = impl_->added.Percentile(99);
  stats.wallP99Microseconds = impl_->wall.Percentile(99);
  return stats;
}

void EnetServerHost::Run(const std::atomic<bool>& stop) {
  // Relaxed order is enough because the flag is only a signal to leave; an idle pass waits at most
  // 2 ms before reading it again.
  while (!stop.load(std::memory_order_relaxed)) {
    Service(2);
  }
  // Closes the host on the thread that has been servicing it.
  Stop();
}

void EnetServerHost::Stop() {
  ENetHost* host = impl_->host;
  // Run and the destructor may both get here; the second call finds no host.
  if (!host) {
    return;
  }
  for (auto& [id, peer] : impl_->peers) {
    peer->data = nullptr;
    // Sends the notice immediately, because a deferred disconnect would need further servicing and
    // the host is destroyed just below.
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
