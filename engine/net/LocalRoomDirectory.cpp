/*
 * Keeps room claims in a map: the first claim wins and only its holder can release it.
 */
#include "engine/net/LocalRoomDirectory.h"

namespace engine {

std::string LocalRoomDirectory::Claim(const std::string& room, const std::string& serverId) {
  // An existing entry is left alone, so a later claimant gets the first holder's id back.
  return claims_.try_emplace(room, serverId).first->second;
}

void LocalRoomDirectory::Release(const std::string& room, const std::string& serverId) {
  auto it = claims_.find(room);
  if (it != claims_.end() && it->second == serverId) {
    claims_.erase(it);
  }
}

}  // namespace engine
