// The client's end of a connection to a room server: connect, send packets, poll what arrived.
// Nothing happens between polls; Poll reports events in the order they occurred. After a
// DISCONNECTED event (or Disconnect) the transport is idle until the next Connect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetCodes.h"

namespace engine {

struct TransportEvent {
  enum class Kind { CONNECTED, RECEIVED, DISCONNECTED };
  Kind kind = Kind::RECEIVED;
  std::vector<uint8_t> bytes;                     // RECEIVED
  DisconnectCause cause = DisconnectCause::NONE;  // DISCONNECTED
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts connecting; CONNECTED or DISCONNECTED follows on a later poll.
  virtual void Connect(const std::string& host, uint16_t port, int timeoutMs) = 0;
  virtual void Send(const std::vector<uint8_t>& bytes, Delivery delivery) = 0;
  // Closes at once; no event follows.
  virtual void Disconnect() = 0;
  virtual void Poll(std::vector<TransportEvent>& events) = 0;
  // Sends what was queued since the last poll now rather than at the next one.
  virtual void Flush() {}
};

}  // namespace engine
