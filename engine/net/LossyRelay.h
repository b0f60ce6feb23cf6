// A UDP relay on loopback that behaves like a poor network: every datagram, either way, waits a
// set delay plus a uniform jitter (so packets may overtake each other) and a set share of them
// is dropped. Clients send to the relay's port; each client address gets its own socket towards
// the target, so the target sees one peer per client. For tests and benchmarks; one thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct RelayConditions {
  double delayMs = 100;
  double jitterMs = 20;     // each packet's delay lies in delay +- jitter
  double dropShare = 0.03;  // of every packet, either way
  uint32_t seed = 1;
};

class LossyRelay {
 public:
  LossyRelay(uint16_t targetPort, RelayConditions conditions);
  // Stops the thread.
  ~LossyRelay();
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  // Binds 127.0.0.1 on an ephemeral port and starts relaying to 127.0.0.1:targetPort; false
  // when no socket can be had.
  bool Start();
  void Stop();
  uint16_t Port() const { return port_; }

  struct Counts {
    int64_t relayed = 0;
    int64_t dropped = 0;  // by choice
    int64_t unsent = 0;   // refused by a full socket
    int clients = 0;
  };
  // Safe from any thread.
  Counts Totals() const;

 private:
  struct State;
  void Run();

  uint16_t targetPort_;
  RelayConditions conditions_;
  uint16_t port_ = 0;
  std::unique_ptr<State> state_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace engine
