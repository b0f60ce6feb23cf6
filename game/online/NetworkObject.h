// Switches a part of an object on or off by whether the game is online and whose the object is.
// The activity is set once, when the component is created (scene objects are created offline),
// and again by the networked car's set-up through OnNetworkInstantiated, which knows the owner.
// NetworkSun and NetworkTransform are kinds of it.
#pragma once

#include <string_view>

#include "engine/core/Fields.h"
#include "engine/net/NetworkReceiver.h"

namespace game {

enum class ObjectType {
  LocalOnly = 0,        // active when not connected
  NetworkOnly = 1,      // active when connected
  NetworkLocal = 2,     // active when owned here
  NetworkOpponent = 3,  // active when connected and another device's
  NetworkSwap = 4,      // active when not connected, or another device's
  OnlySelf = 5,         // active when not connected, or owned here
};

std::string_view ObjectTypeName(ObjectType type);

class NetworkObject : public engine::NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(NetworkObject)

  ObjectType type = ObjectType::LocalOnly;

  NetworkObject() = default;
  template <class V>
  static void Fields(V&& v) {
    NetworkReceiver::Fields(v);
    v("type", &NetworkObject::type);
  }
  CITYDRIVE_COPY_BY_FIELDS(NetworkObject, NetworkReceiver)

  // The activity `type` gives: `connected`, whether an identity was found, whether it is this
  // device's.
  static bool ActiveFor(ObjectType type, bool connected, bool hasIdentity, bool mine);

  // NetworkOpponent parts become active exactly when the owner is another device, NetworkLocal
  // parts exactly when it is this one; the other types keep their state.
  void OnNetworkInstantiated(const engine::NetworkCallInfo& info) override;

 protected:
  void OnCreated() override;
};

}  // namespace game
