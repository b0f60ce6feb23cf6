/*
 * Relays datagrams between clients and one loopback target, delaying or dropping them on the way.
 * Start binds the front socket and launches a thread that owns all sockets and queues. Each round
 * of that thread polls, reads what has arrived into a queue ordered by due time, then sends what
 * is due. Only the counts are shared with other threads while it runs, under a mutex. Stop joins
 * the thread but keeps the state, so totals stay readable until the next Start replaces it.
 */
#include "engine/net/LossyRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Room for the bursts a delayed line releases at once: a full buffer drops datagrams the relay
// never chose to drop.
constexpr int SOCKET_BUFFER_BYTES = 8 << 20;

int BoundSocket() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    return -1;
  }
  // The FORCE options may exceed the system's buffer limit but need privileges; the plain ones are
  // the fallback and are capped by that limit.
  for (auto [force, plain] : {std::pair{SO_RCVBUFFORCE, SO_RCVBUF}, {SO_SNDBUFFORCE, SO_SNDBUF}}) {
    if (setsockopt(fd, SOL_SOCKET, force, &SOCKET_BUFFER_BYTES, sizeof(int)) != 0) {
      setsockopt(fd, SOL_SOCKET, plain, &SOCKET_BUFFER_BYTES, sizeof(int));
    }
  }
  // The port stays 0, so the kernel picks a free one, which PortOf reads back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Packs the 32-bit address above the 16-bit port, so two clients share a key only when both match.
// Both stay in network order, which is enough for a lookup key.
uint64_t KeyOf(const sockaddr_in& address) {
  return (uint64_t{address.sin_addr.s_addr} << 16) | address.sin_port;
}

}  // namespace

struct LossyRelay::State {
  struct Packet {
    Clock::time_point due;
    uint64_t order;  // keeps equal times in arrival order
    int fd;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
    // With std::greater this puts the earliest due packet on top of the queue.
    bool operator>(const Packet& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };
  struct Client {
    sockaddr_in address;
    int upstream;
  };

  int front = -1;
  sockaddr_in target{};
  std::map<uint64_t, Client> clients;  // by client address
  std::map<int, uint64_t> byUpstream;  // upstream socket -> client key
  std::priority_queue<Packet, std::vector<Packet>, std::greater<>> waiting;
  uint64_t order = 0;
  std::mt19937 random;
  mutable std::mutex countsMutex;
  Counts counts;

  // Runs when Start replaces the state or the relay is destroyed, in both cases after the thread
  // has been joined.
  ~State() {
    for (auto& [key, client] : clients) {
      close(client.upstream);
    }
    if (front >= 0) {
      close(front);
    }
  }
};

LossyRelay::LossyRelay(uint16_t targetPort, RelayConditions conditions)
    : targetPort_(targetPort), conditions_(conditions) {}

LossyRelay::~LossyRelay() {
  Stop();
}

bool LossyRelay::Start() {
  if (thread_.joinable()) {
    return false;
  }
  state_ = std::make_unique<State>();
  state_->front = BoundSocket();
  if (state_->front < 0) {
    Log::Error("relay: cannot bind a loopback socket");
    return false;
  }
  state_->target.sin_family = AF_INET;
  state_->target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  state_->target.sin_port = htons(targetPort_);
  state_->random.seed(conditions_.seed);
  port_ = PortOf(state_->front);
  // Stop leaves the flag set, so a restart has to clear it before the thread first reads it.
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void LossyRelay::Stop() {
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();
  }
}

LossyRelay::Counts LossyRelay::Totals() const {
  if (!state_) {
    return {};
  }
  std::lock_guard lock(state_->countsMutex);
  return state_->counts;
}

void LossyRelay::Run() {
  State& s = *state_;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<uint8_t> buffer(64 * 1024);
  auto schedule = [&](int fd, const sockaddr_in& to, size_t size) {
    std::lock_guard lock(s.countsMutex);
    if (unit(s.random) < conditions_.dropShare) {
      ++s.counts.dropped;
      return;
    }
    // Maps a draw from 0..1 onto -1..1 times the jitter: with delay 100, jitter 20 and a draw of
    // 0.25 this gives 100 - 0.5 * 20 = 90 ms. A negative result is raised to 0 below.
    double ms = conditions_.delayMs + (unit(s.random) * 2 - 1) * conditions_.jitterMs;
    auto due =
        Clock::now() + std::chrono::microseconds(static_cast<int64_t>(std::max(0.0, ms) * 1000));
    s.waiting.push({due, s.order++, fd, to, {buffer.begin(), buffer.begin() + size}});
  };
  std::vector<pollfd> fds;
  while (!stop_.load(std::memory_order_relaxed)) {
    // Rebuilt every round, because a new client adds a socket; its replies are first polled in the
    // next round.
    fds.assign(1, {s.front, POLLIN, 0});
    for (const auto& [fd, key] : s.byUpstream) {
      fds.push_back({fd, POLLIN, 0});
    }
    int timeout = 5;
    if (!s.waiting.empty()) {
      auto wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(s.waiting.top().due - Clock::now());
      // Sleeps until the next packet is due, but at most 5 ms, so that the stop flag is seen soon.
      // An overdue packet gives 0. The cast drops fractions, so with 0.7 ms left the poll returns
      // at once and the loop comes round again.
      timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, 5));
    }
    poll(fds.data(), fds.size(), timeout);
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) {
        continue;
      }
      for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        ssize_t got = recvfrom(p.fd, buffer.data(), buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &length);
        // The sockets do not block, so an error, normally an empty queue, ends the drain. An empty
        // datagram gives 0 and is relayed like the others.
        if (got < 0) {
          break;
        }
        if (p.fd == s.front) {
          auto [it, fresh] = s.clients.try_emplace(KeyOf(from), State::Client{from, -1});
          if (fresh) {
            it->second.upstream = BoundSocket();
            if (it->second.upstream < 0) {
              // Forgetting the client lets its next datagram try for a socket again.
              s.clients.erase(it);
              continue;
            }
            s.byUpstream[it->second.upstream] = it->first;
            // Released at the end of this block, before `schedule` locks the same non-recursive
            // mutex.
            std::lock_guard lock(s.countsMutex);
            ++s.counts.clients;
          }
          schedule(it->second.upstream, s.target, static_cast<size_t>(got));
        } else {
          // Replies leave through the front socket, so the client sees them come from the port it
          // sent to.
          schedule(s.front, s.clients[s.byUpstream[p.fd]].address, static_cast<size_t>(got));
        }
      }
    }
    auto now = Clock::now();
    while (!s.waiting.empty() && s.waiting.top().due <= now) {
      const State::Packet& packet = s.waiting.top();
      // `packet` refers into the queue, so it must be sent before the pop.
      ssize_t sent = sendto(packet.fd, packet.bytes.data(), packet.bytes.size(), 0,
                            reinterpret_cast<const sockaddr*>(&packet.to), sizeof(packet.to));
      s.waiting.pop();
      std::lock_guard lock(s.countsMutex);
      ++(sent < 0 ? s.counts.unsent : s.counts.relayed);
    }
  }
}

}  // namespace engine
