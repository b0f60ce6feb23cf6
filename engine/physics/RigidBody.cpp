/*
 * Holds a body's authored settings and passes changes to the Bullet world through proxy_, which is
 * null while the body is in no world. Setters store the value first and then notify the world, so
 * a body outside it keeps its settings for later. Velocities live in Bullet while there is a proxy
 * and in the fields otherwise. Forces are not applied at once: they add up in the proxy's pending
 * sums.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

RigidBody::~RigidBody() {
  if (proxy_) {
    // Removal goes through the proxy's own world, not PhysicsWorld::Current(), so the body leaves
    // the world it entered even if another engine is current by then.
    proxy_->world->RemoveBody(*this);
  }
}

void RigidBody::OnEnabled() {
  PhysicsWorld::Current().Backend().AddBody(*this);
}

void RigidBody::OnDisabled() {
  if (proxy_) {
    proxy_->world->RemoveBody(*this);
  }
}

void RigidBody::PropertiesChanged() {
  if (proxy_) {
    proxy_->world->BodyPropertiesChanged(*this);
  }
}

void RigidBody::SetMass(float kg) {
  // Written as a negated comparison so that NaN is refused too, not only zero and negative masses.
  if (!(kg > 0)) {
    Log::Error("RigidBody on '" + Owner().Name() + "': mass " + std::to_string(kg) +
               " refused (must be above 0); it stays " + std::to_string(mass_));
    return;
  }
  mass_ = kg;
  PropertiesChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) {
    return;
  }
  isKinematic_ = kinematic;
  PropertiesChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  PropertiesChanged();
}

void RigidBody::SetDrag(float drag) {
  // The argument order matters: with 0 first, std::max also turns NaN into 0.
  drag_ = std::max(0.0f, drag);
  PropertiesChanged();
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  PropertiesChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  constraints_ = constraints;
  PropertiesChanged();
}

bool RigidBody::FreezeRotation() const {
  // True only when all three rotation axes are frozen; a body with just FREEZE_ROTATION_X (8 of
  // 56) gives false.
  return (static_cast<uint32_t>(constraints_) &
          static_cast<uint32_t>(RigidBodyConstraints::FREEZE_ROTATION)) ==
         static_cast<uint32_t>(RigidBodyConstraints::FREEZE_ROTATION);
}

void RigidBody::SetFreezeRotation(bool freeze) {
  uint32_t bits = static_cast<uint32_t>(constraints_);
  uint32_t rotation = static_cast<uint32_t>(RigidBodyConstraints::FREEZE_ROTATION);
  // Position bits are kept, but unfreezing clears every rotation axis, including one frozen
  // singly: FREEZE_ALL (63) becomes 7.
  SetConstraints(static_cast<RigidBodyConstraints>(freeze ? bits | rotation : bits & ~rotation));
}

Vector3 RigidBody::Velocity() const {
  return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vector3 velocity) {
  if (proxy_) {
    proxy_->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so a new speed has to wake it. A zero velocity leaves
    // a resting body asleep.
    if (velocity.SqrLength() > 0) {
      proxy_->body->activate(true);
    }
  } else {
    velocity_ = velocity;
  }
}

Vector3 RigidBody::AngularVelocity() const {
  return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (proxy_) {
    proxy_->body->setAngularVelocity(ToBt(radiansPerSecond));
    if (radiansPerSecond.SqrLength() > 0) {
      proxy_->body->activate(true);
    }
  } else {
    angularVelocity_ = radiansPerSecond;
  }
}

Vector3 RigidBody::GetPointVelocity(Vector3 worldPoint) const {
  // Linear velocity plus spin crossed with the lever arm from the centre of mass. At 5 m/s along
  // X, turning 2 rad/s about Y, a point 3 m out along X moves at (5, 0, -6).
  return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 RigidBody::CenterOfMass() const {
  if (customCenterOfMass_ || !proxy_) {
    return customCenterOfMass_ ? centerOfMass_ : Vector3::Zero();
  }
  Vector3 offset = FromBt(proxy_->centerOfMass);
  Vector3 scale = OwnerTransform().LossyScale();
  // The proxy's offset has the object's scale in it and the result is local, so it is divided out:
  // 1 m at scale 2 gives 0.5. An axis scaled to 0 gives 0 instead of infinity.
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(offset.x, scale.x), divide(offset.y, scale.y), divide(offset.z, scale.z)};
}

void RigidBody::SetCenterOfMass(Vector3 local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  if (proxy_) {
    // Reported as a shape change, not a property change, since the centre of mass is the point the
    // body's shape is placed around.
    proxy_->world->BodyShapeChanged(*this);
  }
}

void RigidBody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  centerOfMass_ = Vector3::Zero();
  if (proxy_) {
    proxy_->world->BodyShapeChanged(*this);
  }
}

Vector3 RigidBody::WorldCenterOfMass() const {
  return OwnerTransform().TransformPoint(CenterOfMass());
}

void RigidBody::ApplyForce(Vector3 force, Vector3 worldPoint, bool atPoint, ForceMode mode) {
  if (!proxy_ || isKinematic_) {
    return;
  }
  btVector3 f = ToBt(force);
  if (mode == ForceMode::ACCELERATION || mode == ForceMode::VELOCITY_CHANGE) {
    // Turns a per-mass request into a force or impulse before the torque is worked out, so the
    // torque is scaled as well. A velocity change of 3 m/s on 10 kg becomes 30 newton-seconds; 2 m
    // off centre it also gives an angular impulse of 60.
    f *= mass_;
  }
  btVector3 torque =
      atPoint ? (ToBt(worldPoint) - ToBt(WorldCenterOfMass())).cross(f) : btVector3(0, 0, 0);
  // Forces and impulses are summed apart because a force acts over the step's length while an
  // impulse counts in full.
  bool continuous = mode == ForceMode::FORCE || mode == ForceMode::ACCELERATION;
  (continuous ? proxy_->pendingForce : proxy_->pendingImpulse) += f;
  (continuous ? proxy_->pendingTorque : proxy_->pendingAngularImpulse) += torque;
  proxy_->body->activate(true);
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  ApplyForce(force, {}, false, mode);
}

void RigidBody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  ApplyForce(OwnerTransform().TransformDirection(localForce), {}, false, mode);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  ApplyForce(force, worldPoint, true, mode);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!proxy_ || isKinematic_) {
    return;
  }
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::ACCELERATION || mode == ForceMode::VELOCITY_CHANGE) {
    // Mass-independent modes scale by the inertia about each principal axis.
    btMatrix3x3 r(ToBt(OwnerTransform().Rotation()));
    // The transpose of a rotation is its inverse, so this brings the torque into the body's axes,
    // where inertia is one number per axis. With 0.5 per kg about an axis and 4 kg, 3 rad/s² needs
    // a torque of 6; the result is then turned back to world space.
    btVector3 local = r.transpose() * t;
    btVector3 inertia = proxy_->inertiaPerKg * mass_;
    t = r * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
  }
  bool continuous = mode == ForceMode::FORCE || mode == ForceMode::ACCELERATION;
  (continuous ? proxy_->pendingTorque : proxy_->pendingAngularImpulse) += t;
  proxy_->body->activate(true);
}

void RigidBody::MovePosition(Vector3 position) {
  // Only the transform is written here; the physics world picks the new pose up when it syncs.
  OwnerTransform().SetPosition(position);
}

void RigidBody::MoveRotation(Quaternion rotation) {
  OwnerTransform().SetRotation(rotation);
}

void RigidBody::Sleep() {
  if (proxy_ && !isKinematic_) {
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    // forceActivationState is used because Bullet's plain setActivationState is ignored for a body
    // whose deactivation is disabled. The velocities are cleared first so that the body does not
    // resume its old motion on waking.
    proxy_->body->forceActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::WakeUp() {
  if (proxy_) {
    proxy_->body->activate(true);
  }
}

bool RigidBody::IsSleeping() const {
  return proxy_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
