/*
 * Decides whether a scene object is active from its type, the connection and the ownership.
 * OnCreated applies the full rule in ActiveFor; OnNetworkInstantiated later corrects only the two
 * types that depend purely on whose object it is.
 */
#include "game/online/NetworkObject.h"

#include "engine/core/SceneObject.h"
#include "game/online/NetworkPresence.h"

namespace game {

std::string_view ObjectTypeName(ObjectType type) {
  switch (type) {
    case ObjectType::LocalOnly:
      return "LocalOnly";
    case ObjectType::NetworkOnly:
      return "NetworkOnly";
    case ObjectType::NetworkLocal:
      return "NetworkLocal";
    case ObjectType::NetworkOpponent:
      return "NetworkOpponent";
    case ObjectType::NetworkSwap:
      return "NetworkSwap";
    case ObjectType::OnlySelf:
      return "OnlySelf";
  }
  return "";
}

bool NetworkObject::ActiveFor(ObjectType type, bool connected, bool hasIdentity, bool mine) {
  // Both flags are false when connected without an identity. NetworkSwap and OnlySelf are then
  // inactive too, and only NetworkOnly is active.
  bool ownedHere = connected && hasIdentity && mine;
  bool theirs = connected && hasIdentity && !mine;
  switch (type) {
    case ObjectType::LocalOnly:
      return !connected;
    case ObjectType::NetworkOnly:
      return connected;
    case ObjectType::NetworkLocal:
      return ownedHere;
    case ObjectType::NetworkOpponent:
      return theirs;
    case ObjectType::NetworkSwap:
      return !connected || theirs;
    case ObjectType::OnlySelf:
      return !connected || ownedHere;
  }
  // Reached only by a value outside the enum, which leaves the object active.
  return true;
}

void NetworkObject::OnCreated() {
  const engine::NetworkIdentity* identity = NetworkPresence::IdentityOf(Owner());
  Owner().SetActive(ActiveFor(type, NetworkPresence::Connected(), identity != nullptr,
                              identity && identity->IsMine()));
}

void NetworkObject::OnNetworkInstantiated(const engine::NetworkCallInfo& info) {
  // Ownership comes from the sender of the instantiation here, not from the identity that
  // OnCreated asks.
  bool mine = info.sender.IsLocal();
  if (type == ObjectType::NetworkOpponent) {
    Owner().SetActive(!mine);
  } else if (type == ObjectType::NetworkLocal) {
    Owner().SetActive(mine);
  }
}

}  // namespace game
