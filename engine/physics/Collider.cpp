/*
 * Keeps the physics world in step with a collider component: enabling adds it, disabling or
 * destroying removes it, and changes are passed on while it has a proxy.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  if (proxy_) {
    proxy_->world->RemoveCollider(*this);
  }
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) {
    return;
  }
  // Stored before the notice, so the world reads the new value.
  isTrigger_ = isTrigger;
  GeometryChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  return proxy_ && proxy_->owner ? proxy_->owner->component : nullptr;
}

void Collider::OnEnabled() {
  PhysicsWorld::Current().Backend().AddCollider(*this);
}

void Collider::OnDisabled() {
  if (proxy_) {
    proxy_->world->RemoveCollider(*this);
  }
}

void Collider::GeometryChanged() {
  if (proxy_) {
    proxy_->world->ColliderChanged(*this);
  }
}

}  // namespace engine
