// A throwaway redis-server for the tests and the load benchmark: its own temporary folder, a free
// loopback port, no persistence; stopped (by its process id) and its folder removed at the end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace citydrive {

class RedisProcess {
 public:
  // `binary` empty: nothing starts and Port() stays 0.
  explicit RedisProcess(std::string binary);
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  // Starts it on Port() (a free one the first time); true once it accepts connections.
  bool Start();
  void Stop();
  uint16_t Port() const { return port_; }
  std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string binary_;
  std::string folder_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace citydrive
