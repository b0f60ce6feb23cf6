// Where a scene object stands online: whether the client is connected, the network identity on
// the object or its parents, and whether that identity is this device's. A local copy of a
// networked template has an identity that is not networked; it counts as this device's.
#pragma once

#include "engine/net/NetworkIdentity.h"

namespace engine {
class SceneObject;
}

namespace game {

class NetworkPresence {
 public:
  static bool Connected();
  // On the object or its parents (inactive ones included); null when there is none.
  static engine::NetworkIdentity* IdentityOf(const engine::SceneObject& object);
  // Connected, and the identity found is this device's.
  static bool OwnedHere(const engine::SceneObject& object);
  // Connected, and a networked identity of another device drives the object.
  static bool DrivenRemotely(const engine::SceneObject& object);
};

}  // namespace game
