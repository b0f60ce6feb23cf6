// A room server in the same thread as its clients, with no sockets: each transport it makes
// hands packets straight to the server core, and the server's answers wait in the transport
// until its client polls. Tests drive the real server core through it deterministically; the
// server and its transports may be destroyed in any order.
#pragma once

#include <memory>
#include <string>

#include "engine/net/ClientTransport.h"
#include "engine/net/RoomServer.h"

namespace engine {

class LoopbackServer {
 public:
  explicit LoopbackServer(ServerSettings settings = {}, RoomServer::Clock clock = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  RoomServer& Server();
  // A transport whose connections come from `address` (the per-address cap counts it).
  std::unique_ptr<ClientTransport> CreateTransport(std::string address = "127.0.0.1");

  struct Hub;

 private:
  std::shared_ptr<Hub> hub_;
};

}  // namespace engine
