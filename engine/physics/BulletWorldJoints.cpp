// Configurable joints of the Bullet world, on Bullet's six-degree-of-freedom constraint.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine::physics_internal {
namespace {

// Bullet's convention: lower > upper is free, equal is locked.
void Limits(JointMotion motion, float low, float high, float& outLow, float& outHigh) {
  switch (motion) {
    case JointMotion::FREE:
      outLow = 1;
      outHigh = -1;
      return;
    case JointMotion::LOCKED:
      outLow = outHigh = 0;
      return;
    // Sorting the pair matters because swapped bounds would read as free: low 30 and high -10
    // become -10 to 30. Two equal bounds, such as a limit of 0, act as locked.
    case JointMotion::LIMITED:
      outLow = std::min(low, high);
      outHigh = std::max(low, high);
      return;
  }
}

// Builds an orthonormal frame whose columns are the joint's x, y and z axes. A zero axis falls
// back to right, and a secondary axis that is zero or parallel to x is replaced, so the result is
// still a rotation.
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
  Vector3 x = axis.Normalized();
  if (x == Vector3::Zero()) {
    x = Vector3::Right();
  }
  Vector3 y = Vector3::ProjectOnPlane(secondary, x).Normalized();
  if (y == Vector3::Zero()) {
    // The replacement must not be parallel to x itself: for x = (0, 1, 0), up would project to
    // zero, so forward is used.
    y = Vector3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), x)
            .Normalized();
  }
  Vector3 z = Vector3::Cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Bullet places a body's origin at its centre of mass, so constraint frames have to be expressed
// from here and not from the object's pose.
btTransform CenterOfMassPose(const BodyProxy& body) {
  return body.ObjectPose() * btTransform(btQuaternion::getIdentity(), body.centerOfMass);
}

}  // namespace

void BulletWorld::AddJoint(ConfigurableJoint& joint) {
  if (joint.proxy_) {
    return;
  }
  auto proxy = std::make_unique<JointProxy>();
  proxy->world = this;
  proxy->joint = &joint;
  joint.proxy_ = proxy.get();
  joints_.push_back(std::move(proxy));
  // The new proxy already starts dirty, so raising the world's flag is enough to have it built
  // later.
  anyDirty_ = true;
}

void BulletWorld::RemoveJoint(ConfigurableJoint& joint) {
  JointProxy* j = joint.proxy_;
  if (!j) {
    return;
  }
  // The dynamics world holds a raw pointer to the constraint, so it must be taken out before
  // erasing the proxy frees it.
  DropConstraint(*j);
  joint.proxy_ = nullptr;
  std::erase_if(joints_, [j](const auto& p) { return p.get() == j; });
}

void BulletWorld::JointChanged(ConfigurableJoint& joint) {
  if (JointProxy* j = joint.proxy_) {
    j->dirty = true;
    anyDirty_ = true;
  }
}

void BulletWorld::MarkJointsOf(BodyProxy* body) {
  for (auto& j : joints_) {
    // A joint without a constraint may have been waiting for this body, and its body pointers are
    // null, so it can't be matched by them and is marked too.
    if (!j->constraint || j->bodyA == body || j->bodyB == body) {
      j->dirty = true;
      anyDirty_ = true;
    }
  }
}

void BulletWorld::DropConstraint(JointProxy& j) {
  if (j.constraint) {
    dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
}

void BulletWorld::RebuildJoint(JointProxy& j) {
  ++jointRebuilds_;
  DropConstraint(j);
  // Cleared before the early returns, so a joint that can't be built yet isn't retried until
  // something marks it again.
  j.dirty = false;
  j.bodyA = j.bodyB = nullptr;
  if (j.broken) {
    return;
  }
  ConfigurableJoint& cj = *j.joint;
  RigidBody* own = cj.Owner().GetComponent<RigidBody>();
  BodyProxy* a = own ? own->proxy_ : nullptr;
  if (!a) {
    return;  // built when the body enters the world
  }
  RigidBody* connected = cj.connectedBody_.Get();
  BodyProxy* b = connected ? connected->proxy_ : nullptr;
  if (connected && !b) {
    return;  // built when the connected body enters the world
  }
  if (b == a) {
    Log::Error("ConfigurableJoint on '" + cj.Owner().Name() +
               "' is connected to its own body: it holds nothing");
    return;
  }
  const Transform& ta = cj.OwnerTransform();
  btMatrix3x3 jointRotation =
      btMatrix3x3(ToBt(ta.Rotation())) * JointBasis(cj.axis_, cj.secondaryAxis_);
  Vector3 worldAnchor = ta.TransformPoint(cj.anchor_);
  if (cj.autoConnectedAnchor_) {
    // The computed anchor is written back to the component: local to the connected body, or in
    // world space when there is none.
    cj.connectedAnchor_ =
        connected ? connected->OwnerTransform().InverseTransformPoint(worldAnchor) : worldAnchor;
  }
  Vector3 worldConnected = connected
                               ? connected->OwnerTransform().TransformPoint(cj.connectedAnchor_)
                               : cj.connectedAnchor_;
  btTransform frameA =
      CenterOfMassPose(*a).inverse() * btTransform(jointRotation, ToBt(worldAnchor));
  btTransform comB = b ? CenterOfMassPose(*b) : btTransform::getIdentity();
  // Both frames take the same world rotation, so the joint's angles are zero at the pose it is
  // built in.
  btTransform frameB = comB.inverse() * btTransform(jointRotation, ToBt(worldConnected));
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  auto c =
      std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, frameA, frameB, RO_XYZ);
  btVector3 low, high;
  for (int axis = 0; axis < 3; ++axis) {
    Limits(cj.motions_[axis], -cj.linearLimit_, cj.linearLimit_, low[axis], high[axis]);
  }
  c->setLinearLowerLimit(low);
  c->setLinearUpperLimit(high);
  const float r = Mathf::DEG2RAD;
  float xLow = std::clamp(cj.lowAngularX_, -180.0f, 180.0f) * r;
  float xHigh = std::clamp(cj.highAngularX_, -180.0f, 180.0f) * r;
  // With the XYZ rotation order the middle angle is only unique within 90 degrees either way,
  // hence a tighter clamp than for x and z.
  float y = std::clamp(std::fabs(cj.angularY_), 0.0f, 90.0f) * r;
  float z = std::clamp(std::fabs(cj.angularZ_), 0.0f, 180.0f) * r;
  Limits(cj.motions_[3], xLow, xHigh, low[0], high[0]);
  Limits(cj.motions_[4], -y, y, low[1], high[1]);
  Limits(cj.motions_[5], -z, z, low[2], high[2]);
  c->setAngularLowerLimit(low);
  c->setAngularUpperLimit(high);
  float threshold = std::min(cj.breakForce_, cj.breakTorque_);
  if (std::isfinite(threshold)) {
    // Bullet compares impulses, so the force is multiplied by the step: at 0.02 s, 100 N becomes 2
    // N s. One threshold serves the whole constraint, so the smaller of the two settings decides;
    // if both are infinite, Bullet's unbreakable default stays.
    c->setBreakingImpulseThreshold(std::max(0.0f, threshold) * TimeState::FIXED_STEP_SECONDS);
  }
  dynamics_->addConstraint(c.get(), !cj.enableCollision_);
  // Sleeping bodies would not react to the new constraint until something else woke them.
  a->body->activate(true);
  if (b) {
    b->body->activate(true);
  }
  j.constraint = std::move(c);
  j.bodyA = a;
  j.bodyB = b;
}

void BulletWorld::ReleaseBrokenJoints() {
  std::vector<std::pair<Ref<ConfigurableJoint>, float>> broken;
  for (auto& j : joints_) {
    // Bullet disables a constraint when its impulse reaches the threshold, which is how a break is
    // recognised here.
    if (j->constraint && !j->constraint->isEnabled()) {
      // Bullet keeps the impulse of one row only; the threshold is what was exceeded.
      float measured =
          std::fabs(j->constraint->getAppliedImpulse()) / TimeState::FIXED_STEP_SECONDS;
      float force = std::max(measured, std::min(j->joint->breakForce_, j->joint->breakTorque_));
      DropConstraint(*j);
      // Keeps RebuildJoint from recreating the constraint if the joint is marked dirty before it
      // is destroyed.
      j->broken = true;
      broken.emplace_back(Ref<ConfigurableJoint>(j->joint), force);
    }
  }
  // Handlers run only after the loop over joints_, since they may add or remove joints. The
  // reference is looked up again after the handler, which may have destroyed the joint itself.
  for (auto& [joint, force] : broken) {
    if (ConfigurableJoint* cj = joint.Get()) {
      cj->onBreak.Invoke(force);
    }
    if (ConfigurableJoint* cj = joint.Get()) {
      engine::Destroy(*cj);
    }
  }
}

}  // namespace engine::physics_internal
