// Many client connections on one ENet host, for load benches: one thread drives hundreds of
// players without a socket each. Connections are numbered from 0 in the order Connect opened
// them. Nothing happens between polls; one thread uses a fleet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetCodes.h"

namespace engine {

class EnetClientFleet {
 public:
  struct Event {
    enum class Kind { CONNECTED, RECEIVED, DISCONNECTED };
    Kind kind = Kind::RECEIVED;
    int connection = 0;
    const uint8_t* data = nullptr;  // RECEIVED; valid during the callback only
    size_t size = 0;
  };

  EnetClientFleet();
  // Drops every connection at once, without telling the server.
  ~EnetClientFleet();
  EnetClientFleet(const EnetClientFleet&) = delete;
  EnetClientFleet& operator=(const EnetClientFleet&) = delete;

  // Opens the host and starts `connections` connections to `host`:`port`; false when the host
  // cannot be made or a connection cannot start. Only once per fleet.
  bool Connect(const std::string& host, uint16_t port, int connections);
  // Moves the connection to `host`:`port` (a redirect): the old one is closed, the new one keeps
  // its number and reports CONNECTED when it is up. False when it cannot start.
  bool Reconnect(int connection, const std::string& host, uint16_t port);
  // Hands every event waiting to `onEvent`, without waiting for more.
  void Poll(const std::function<void(const Event&)>& onEvent);
  // Queues the bytes on the connection's channel for `delivery`; sent at the next flush or poll.
  void Send(int connection, const std::vector<uint8_t>& bytes, Delivery delivery);
  void Flush();

  // What crossed the socket so far, ENet's own headers included (IP and UDP headers not).
  struct WireCounts {
    uint64_t bytesIn = 0;
    uint64_t datagramsIn = 0;
    uint64_t bytesOut = 0;
    uint64_t datagramsOut = 0;
  };
  WireCounts Counts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
