/*
 * Holds a joint's settings and ties its life to the physics world. Enabling adds it to the current
 * backend; disabling or destroying removes it through the world its proxy names. Setters store
 * their value before calling Changed(), which tells that world only while a proxy exists, so
 * earlier settings simply wait in the fields.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other) : Component(other) {
  // Copies only what Fields() lists; proxy_ stays null, so the copy never removes the source's
  // joint.
  CopyFields(*this, other);
}

ConfigurableJoint::~ConfigurableJoint() {
  if (proxy_) {
    physics_internal::BulletWorld* world = proxy_->world;
    world->RemoveJoint(*this);
  }
}

void ConfigurableJoint::OnEnabled() {
  PhysicsWorld::Current().Backend().AddJoint(*this);
}

void ConfigurableJoint::OnDisabled() {
  if (proxy_) {
    proxy_->world->RemoveJoint(*this);
  }
}

void ConfigurableJoint::Changed() {
  if (proxy_) {
    proxy_->world->JointChanged(*this);
  }
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  Changed();
}

void ConfigurableJoint::SetAnchor(Vector3 local) {
  anchor_ = local;
  Changed();
}

void ConfigurableJoint::SetConnectedAnchor(Vector3 point) {
  connectedAnchor_ = point;
  Changed();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConnectedAnchor_ = automatic;
  Changed();
}

void ConfigurableJoint::SetAxis(Vector3 local) {
  axis_ = local;
  Changed();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 local) {
  secondaryAxis_ = local;
  Changed();
}

void ConfigurableJoint::SetMotion(int index, JointMotion motion) {
  // The index must be 0 to 5: linear X, Y, Z, then angular X, Y, Z, so angular Y is 4.
  motions_[index] = motion;
  Changed();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
  // The limit reaches equally far either side, so -0.5 is stored as 0.5.
  linearLimit_ = std::fabs(metres);
  Changed();
}

void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
  // These two keep their signs, since each bounds its own end of the range.
  lowAngularX_ = lowDegrees;
  highAngularX_ = highDegrees;
  Changed();
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
  angularY_ = std::fabs(degrees);
  Changed();
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
  angularZ_ = std::fabs(degrees);
  Changed();
}

void ConfigurableJoint::SetBreakForce(float newtons) {
  breakForce_ = newtons;
  Changed();
}

void ConfigurableJoint::SetBreakTorque(float newtonMetres) {
  breakTorque_ = newtonMetres;
  Changed();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Changed();
}

}  // namespace engine
