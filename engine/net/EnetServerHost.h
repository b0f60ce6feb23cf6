// The room server on ENet: a UDP host whose peers feed the server core. The transport's own caps
// come from the limits (packet size, data waiting per peer, peers per address); packets up to
// twice the packet cap still reach the core, so an oversized one is logged and its sender cut.
// Single-threaded: one thread starts, services and stops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/RoomServer.h"

namespace engine {

class EnetServerHost {
 public:
  explicit EnetServerHost(ServerSettings settings);
  ~EnetServerHost();
  EnetServerHost(const EnetServerHost&) = delete;
  EnetServerHost& operator=(const EnetServerHost&) = delete;

  // Binds `bindAddress`:`port` (0: an ephemeral port). False, with a log line, when it cannot.
  bool Start(const std::string& bindAddress, uint16_t port);
  bool IsStarted() const;
  uint16_t Port() const;
  // Waits up to `timeoutMs` for traffic and handles everything that arrived.
  void Service(int timeoutMs);
  // Services until `stop` is set, then closes every connection.
  void Run(const std::atomic<bool>& stop);
  // Closes every connection and the socket.
  void Stop();

  RoomServer& Server();

  // What the server adds to a packet's way: from reading its batch off the socket to the
  // answers it caused leaving in the next flush (every 200 microseconds of handling, and at the
  // end of the batch), less the time the thread waited for a core the machine's other work held;
  // the wall-clock p99 beside it. Off by default; may be switched
  // from any thread, read once the servicing thread has stopped.
  struct DelayStats {
    int64_t packets = 0;
    double p50Microseconds = 0;
    double p99Microseconds = 0;
    double wallP99Microseconds = 0;
  };
  void MeasureDelay(bool on);
  DelayStats Delay() const;

 private:
  void Flush();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
