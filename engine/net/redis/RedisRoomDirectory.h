// The room directory on Redis, shared by room servers on any number of processes and machines.
// Each server's listing lives under a key that lapses a few seconds after its last heartbeat, and
// so does each name it holds: a server that dies leaves the directory on its own. Room names
// are claimed by one script run, so two servers racing for a name never both get it. While
// Redis does not answer, the directory reports itself unreachable and tries again on each
// heartbeat, registering afresh once it answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/RoomDirectory.h"

struct redisContext;
struct redisReply;

namespace engine {

class RedisRoomDirectory : public RoomDirectory {
 public:
  struct Address {
    std::string host;
    uint16_t port = 0;
  };
  // "redis://HOST:PORT"; none, with the reason, otherwise.
  static std::optional<Address> ParseUrl(const std::string& url, std::string& error);

  // Does not connect yet: the first heartbeat does.
  explicit RedisRoomDirectory(Address address);
  ~RedisRoomDirectory() override;
  RedisRoomDirectory(const RedisRoomDirectory&) = delete;
  RedisRoomDirectory& operator=(const RedisRoomDirectory&) = delete;

  bool Reachable() const override { return context_ != nullptr; }
  void Publish(const ServerListing& self) override;
  std::vector<ServerListing> Servers() override;
  std::string Claim(const std::string& room, const std::string& serverId) override;
  void Release(const std::string& room, const std::string& serverId) override;

  // How long a listing and a name outlive the last heartbeat.
  static constexpr int LISTING_TTL_MS = 3000;
  static constexpr int NAME_TTL_MS = 5000;

 private:
  bool Connect();
  void Lost(const std::string& why);
  // Runs one command of binary-safe arguments; null (the directory then lost) on failure.
  redisReply* Run(const std::vector<std::string>& args);
  // Queues commands and reads their replies in order; false when the connection failed.
  bool RunAll(const std::vector<std::vector<std::string>>& commands,
              std::vector<redisReply*>& replies);
  std::string Describe() const;

  Address address_;
  redisContext* context_ = nullptr;
  std::chrono::steady_clock::time_point nextAttempt_{};
  bool everListed_ = false;
  bool lossLogged_ = false;
};

}  // namespace engine
