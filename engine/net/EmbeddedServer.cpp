/*
 * Runs a room server host on a background thread, with an atomic flag as the only signal to end
 * it. Start binds on the calling thread, so a failure is returned directly, and launches the loop
 * only afterwards; Stop raises the flag and joins.
 */
#include "engine/net/EmbeddedServer.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

EmbeddedServer::EmbeddedServer(ServerSettings settings)
    : host_(std::make_unique<EnetServerHost>(std::move(settings))) {}

EmbeddedServer::~EmbeddedServer() {
  // Destroying a std::thread that is still joinable would terminate the process.
  Stop();
}

bool EmbeddedServer::Start(const std::string& bindAddress, uint16_t port) {
  if (IsRunning() || !host_->Start(bindAddress, port)) {
    return false;
  }
  port_ = host_->Port();
  // Stop leaves the flag true, so it is cleared before the new thread can read it.
  stop_ = false;
  thread_ = std::thread([this] { host_->Run(stop_); });
  return true;
}

void EmbeddedServer::Stop() {
  if (!thread_.joinable()) {
    return;
  }
  stop_ = true;
  thread_.join();
}

uint16_t EmbeddedServer::EnsureDefault(int32_t contentVersion) {
  static std::mutex mutex;
  // Never destroyed: an exit handler stops it while the log it writes to still exists.
  static EmbeddedServer* server = nullptr;
  std::lock_guard lock(mutex);
  // Only the first call creates a server; later calls return the port and ignore their
  // contentVersion.
  if (!server) {
    ServerSettings settings;
    settings.contentVersion = contentVersion;
    server = new EmbeddedServer(settings);
    if (server->Start("127.0.0.1", DEFAULT_PORT)) {
      Log::Info("net: started the embedded room server on 127.0.0.1:" +
                std::to_string(DEFAULT_PORT));
    } else {
      Log::Info("net: port " + std::to_string(DEFAULT_PORT) +
                " is taken; using the room server already running there");
    }
    std::atexit([] { server->Stop(); });
  }
  return DEFAULT_PORT;
}

}  // namespace engine
