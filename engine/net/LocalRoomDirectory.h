// The default directory: this process's own rooms and nothing else.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/RoomDirectory.h"

namespace engine {

// Answers from its own memory, so it needs no connection and is reachable at all times.
class LocalRoomDirectory : public RoomDirectory {
 public:
  bool Reachable() const override { return true; }
  void Publish(const ServerListing& self) override { self_ = self; }
  // Holds exactly one entry: the last published listing, or a default one before the first
  // Publish.
  std::vector<ServerListing> Servers() override { return {self_}; }
  std::string Claim(const std::string& room, const std::string& serverId) override;
  void Release(const std::string& room, const std::string& serverId) override;

 private:
  ServerListing self_;
  // Room name to the id of the server holding it.
  std::map<std::string, std::string> claims_;
};

}  // namespace engine
