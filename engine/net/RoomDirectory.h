// Where room servers find each other's rooms. The in-process directory knows only its own
// server, so a lone server matches as it always did; the Redis one spreads rooms over
// processes and machines. Called from the server's thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/net/DirectoryListing.h"

namespace engine {

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // False while the directory does not answer: only this server's rooms can be joined then.
  virtual bool Reachable() const = 0;
  // Registers or renews this server's listing; lapses unless renewed within a few seconds.
  // Reconnects first when the directory was lost.
  virtual void Publish(const ServerListing& self) = 0;
  // Every live server, this one included; empty when unreachable.
  virtual std::vector<ServerListing> Servers() = 0;
  // Claims `room` for `serverId` unless a server holds it: the holder after the attempt,
  // empty when unreachable. Atomic across servers, so two creates racing for a name get one.
  virtual std::string Claim(const std::string& room, const std::string& serverId) = 0;
  // Frees the name if `serverId` holds it.
  virtual void Release(const std::string& room, const std::string& serverId) = 0;
};

}  // namespace engine
