/*
 * Gives networked objects their view id and owner, and connects them to the networking service.
 * While a SpawnScope is alive, identities copied on the same thread draw their ids and ownership
 * from it in the order they are copied. OnCreated then registers a networked identity with the
 * service, and OnDestroyed reports it gone. Scene views follow a different rule: their id is set
 * by hand and they belong to the current master client.
 */
#include "engine/net/NetworkIdentity.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetworkService.h"

namespace engine {
namespace {

// Per thread, so a spawn on one thread doesn't hand ids to copies made on another.
thread_local NetworkIdentity::SpawnScope* activeSpawn = nullptr;

}  // namespace

NetworkIdentity::SpawnScope::SpawnScope(const std::vector<int32_t>& viewIds, int32_t rootViewId,
                                        NetworkPlayer owner, bool mine, int32_t group,
                                        const std::vector<NetValue>& data)
    : viewIds_(viewIds),
      rootViewId_(rootViewId),
      owner_(std::move(owner)),
      mine_(mine),
      group_(group),
      data_(data),
      previous_(activeSpawn) {
  activeSpawn = this;
}

// Restores the enclosing scope, which lets spawns nest; scopes must therefore end in the reverse
// order of their creation.
NetworkIdentity::SpawnScope::~SpawnScope() {
  activeSpawn = previous_;
}

NetworkIdentity::NetworkIdentity(const NetworkIdentity& other) : Component(other) {
  CopyFields(*this, other);
  SpawnScope* spawn = activeSpawn;
  // Once the ids run out, or with no scope active, the copy keeps what the base class and
  // CopyFields gave it.
  if (spawn && spawn->next_ < spawn->viewIds_.size()) {
    viewId_ = spawn->viewIds_[spawn->next_++];
    spawnRoot_ = spawn->rootViewId_;
    owner_ = spawn->owner_;
    mine_ = spawn->mine_;
    group_ = spawn->group_;
    data_ = spawn->data_;
  }
}

void NetworkIdentity::SetSceneViewId(int32_t viewId) {
  if (!IsSceneViewId(viewId)) {
    Log::Error("net: scene view id " + std::to_string(viewId) + " on '" + Owner().Name() +
               "' is outside 1.." + std::to_string(VIEWS_PER_ACTOR - 1) + "; left unset");
    return;
  }
  viewId_ = viewId;
  // An identity that is already active gets registered here, as its OnCreated may have run before
  // it had an id.
  if (NetworkService* service = NetworkService::Find(); service && IsActiveAndEnabled()) {
    service->Register(*this);
  }
}

bool NetworkIdentity::IsMine() const {
  if (!IsSceneView()) {
    return mine_;
  }
  NetworkService* service = NetworkService::Find();
  // Without a service or outside a room, scene objects count as the local player's, so they work
  // offline too.
  return !service || !service->InRoom() || service->IsMasterClient();
}

NetworkPlayer NetworkIdentity::OwnerPlayer() const {
  // Asked afresh on each call, so the owner changes with the master; a spawned object keeps the
  // owner from its scope.
  if (IsSceneView()) {
    NetworkService* service = NetworkService::Find();
    return service ? service->MasterClient() : NetworkPlayer();
  }
  return owner_;
}

int32_t NetworkIdentity::OwnerActor() const {
  return OwnerPlayer().ActorNumber();
}

void NetworkIdentity::AddObserved(NetworkReceiver& component) {
  bool present = std::any_of(observed_.begin(), observed_.end(),
                             [&](const Ref<NetworkReceiver>& r) { return r.Get() == &component; });
  if (!present) {
    observed_.emplace_back(&component);
  }
}

void NetworkIdentity::SendRemoteCall(std::string_view operation, RemoteTarget target,
                                     std::vector<NetValue> args) {
  NetworkService* service = NetworkService::Find();
  if (!service) {
    Log::Warning("net: remote call '" + std::string(operation) + "' with no networking service");
    return;
  }
  service->SendRemoteCall(*this, operation, target, std::move(args));
}

void NetworkIdentity::OnCreated() {
  if (IsNetworked()) {
    NetworkService::Current().Register(*this);
  }
}

void NetworkIdentity::OnDestroyed() {
  // Unlike OnCreated, this doesn't check IsNetworked, so the service must accept identities it
  // hasn't registered.
  if (NetworkService* service = NetworkService::Find()) {
    service->IdentityDestroyed(*this);
  }
}

}  // namespace engine
