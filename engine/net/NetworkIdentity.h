// The network identity of a scene object: a view id that is the same on every client, an owner
// and the components it observes. A networked instantiation gives each identity of the new tree
// its id and owner while the tree is copied, before any hook runs; the owner is fixed for the
// object's life. A scene-placed identity (SetSceneViewId, 1..999) is owned by the master client.
// An identity with no view id (a local copy of a template) is not networked.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCodes.h"
#include "engine/net/NetValue.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkReceiver.h"

namespace engine {

class NetworkIdentity final : public Component {
 public:
  CITYDRIVE_COMPONENT(NetworkIdentity)

  NetworkIdentity() = default;
  // Takes the next view id of a networked instantiation in progress; otherwise the copy is
  // not networked.
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("observed", &NetworkIdentity::observed_);
  }
  // A copy made while a networked spawn is open takes the spawn's next view id.
  NetworkIdentity(const NetworkIdentity& other);

  // 0 when not networked.
  int32_t ViewId() const { return viewId_; }
  bool IsNetworked() const { return viewId_ != 0; }
  bool IsSceneView() const { return IsSceneViewId(viewId_); }
  // For scene builders: the id every client gives this object (1..999); others are refused.
  void SetSceneViewId(int32_t viewId);

  // True on the owner's client: the instantiating client, or the master for a scene identity
  // (any client outside a room). A local object that is not networked is its maker's.
  bool IsMine() const;
  // The owner as last seen; the master client for a scene identity.
  NetworkPlayer OwnerPlayer() const;
  int32_t OwnerActor() const;
  int32_t Group() const { return group_; }
  const std::vector<NetValue>& InstantiationData() const { return data_; }

  // Observed components write and read the identity's stream each tick, in this order. Each is
  // added once; adding one again does nothing.
  void AddObserved(NetworkReceiver& component);
  const std::vector<Ref<NetworkReceiver>>& Observed() const { return observed_; }

  // Calls `operation` on this identity's object on the target players' clients, through the
  // server, which relays in one order for all (the sender included for ALL). Never buffered:
  // dropped with a log line outside a room.
  template <class... A>
  void RemoteCall(std::string_view operation, RemoteTarget target, A&&... args) {
    SendRemoteCall(operation, target, {ToRemoteValue(std::forward<A>(args))...});
  }
  void SendRemoteCall(std::string_view operation, RemoteTarget target, std::vector<NetValue> args);

  // Set while a networked instantiation copies its template: the ids, in tree order, go to the
  // identities being copied.
  class SpawnScope {
   public:
    SpawnScope(const std::vector<int32_t>& viewIds, int32_t rootViewId, NetworkPlayer owner,
               bool mine, int32_t group, const std::vector<NetValue>& data);
    ~SpawnScope();
    SpawnScope(const SpawnScope&) = delete;
    SpawnScope& operator=(const SpawnScope&) = delete;

   private:
    friend class NetworkIdentity;
    const std::vector<int32_t>& viewIds_;
    size_t next_ = 0;
    int32_t rootViewId_;
    NetworkPlayer owner_;
    bool mine_;
    int32_t group_;
    const std::vector<NetValue>& data_;
    SpawnScope* previous_;
  };

  // The first view id of the instantiation this identity came from (0 for scene identities).
  int32_t SpawnRootViewId() const { return spawnRoot_; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  int32_t viewId_ = 0;
  int32_t spawnRoot_ = 0;
  NetworkPlayer owner_;
  bool mine_ = true;
  int32_t group_ = 0;
  std::vector<NetValue> data_;
  std::vector<Ref<NetworkReceiver>> observed_;
};

}  // namespace engine
