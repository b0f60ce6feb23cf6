// A room server running on its own thread inside this process, on ENet over UDP. Tests start one
// on 127.0.0.1 with an ephemeral port; the game starts the default one on loopback when no server
// address is configured, so online modes work with no set-up. A second game process on the same
// machine finds the default port taken and uses the first process's server: both meet there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/EnetServerHost.h"

namespace engine {

class EmbeddedServer {
 public:
  static constexpr uint16_t DEFAULT_PORT = 27450;

  explicit EmbeddedServer(ServerSettings settings = {});
  // Stops the thread and closes every connection.
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Binds and starts the server thread; false (with a log line) when the port cannot be bound.
  bool Start(const std::string& bindAddress = "127.0.0.1", uint16_t port = 0);
  void Stop();
  bool IsRunning() const { return thread_.joinable(); }
  uint16_t Port() const { return port_; }

  // The port of the game's default loopback server, starting it in this process when no other
  // process holds DEFAULT_PORT; one started here admits only `contentVersion` (0: any). It runs
  // until the process ends.
  static uint16_t EnsureDefault(int32_t contentVersion = 0);

 private:
  std::unique_ptr<EnetServerHost> host_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  uint16_t port_ = 0;
};

}  // namespace engine
