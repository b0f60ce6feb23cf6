// The client's connection over ENet (UDP): one host with one peer, serviced only from Poll, so
// every event arrives on the polling thread. Packets sent between polls go out at the next poll.
#pragma once

#include <memory>

#include "engine/net/ClientTransport.h"

namespace engine {

class EnetClientTransport final : public ClientTransport {
 public:
  EnetClientTransport();
  ~EnetClientTransport() override;

  void Connect(const std::string& host, uint16_t port, int timeoutMs) override;
  void Send(const std::vector<uint8_t>& bytes, Delivery delivery) override;
  void Disconnect() override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Flush() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
