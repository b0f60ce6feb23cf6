/*
 * Builds the list of call names and registers each one; a new name must also be added to All to be
 * registered here.
 */
#include "game/online/RemoteCallNames.h"

#include "engine/net/RemoteCallRegistry.h"

namespace game {

std::vector<std::string> RemoteCallNames::All() {
  return {std::string(START_COUNT_DOWN), std::string(ON_RACE_START), std::string(ON_ITEM_PICKED_UP),
          std::string(CHAT)};
}

void RemoteCallNames::Register() {
  for (const std::string& name : All()) {
    engine::RemoteCallRegistry::Register(name);
  }
}

}  // namespace game
