/*
 * Answers ownership questions by combining the service's connection state with the nearest
 * identity at or above an object. Nothing is cached, so each call reflects the present state.
 */
#include "game/online/NetworkPresence.h"

#include "engine/core/SceneObject.h"
#include "engine/net/NetworkService.h"

namespace game {

bool NetworkPresence::Connected() {
  engine::NetworkService* service = engine::NetworkService::Find();
  return service && service->IsConnected();
}

engine::NetworkIdentity* NetworkPresence::IdentityOf(const engine::SceneObject& object) {
  return object.GetComponentInParent<engine::NetworkIdentity>(true);
}

bool NetworkPresence::OwnedHere(const engine::SceneObject& object) {
  const engine::NetworkIdentity* identity = IdentityOf(object);
  return Connected() && identity && identity->IsMine();
}

bool NetworkPresence::DrivenRemotely(const engine::SceneObject& object) {
  const engine::NetworkIdentity* identity = IdentityOf(object);
  // Not the plain opposite of OwnedHere: both are false when offline or without an identity.
  return Connected() && identity && identity->IsNetworked() && !identity->IsMine();
}

}  // namespace game
