// A plain ENet relay on loopback, the yardstick the room server's load is measured against: a
// peer's first packet (4 bytes on channel 0) names its group; every later packet goes unchanged
// to the other peers of that group, on the channel it came on. Packets from a peer that has not
// named its group are dropped. One thread starts and runs it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace bench {

class EnetRelayBaseline {
 public:
  EnetRelayBaseline();
  ~EnetRelayBaseline();
  EnetRelayBaseline(const EnetRelayBaseline&) = delete;
  EnetRelayBaseline& operator=(const EnetRelayBaseline&) = delete;

  // Binds an ephemeral port on 127.0.0.1 with room for `peers`; false when it cannot.
  bool Start(size_t peers);
  uint16_t Port() const;
  // Relays until `stop` is set, then closes the host.
  void Run(const std::atomic<bool>& stop);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
