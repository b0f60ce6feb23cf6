// A joint from the rigid body on its object to a connected body (or the world). Each linear and
// angular motion along the joint frame (`axis` X, `secondaryAxis` Y, in local space) is free,
// limited or locked; the frame's pose when the joint is built is its zero. Linear limits are
// metres either side, angular ones degrees. Past its break force or torque it releases the
// bodies, raises onBreak and destroys itself.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class RigidBody;

namespace physics_internal {
class BulletWorld;
struct JointProxy;
}  // namespace physics_internal

enum class JointMotion { FREE, LIMITED, LOCKED };

class ConfigurableJoint final : public Component {
 public:
  CITYDRIVE_COMPONENT(ConfigurableJoint)
  ConfigurableJoint() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("onBreak", &ConfigurableJoint::onBreak);
    v("connectedBody", &ConfigurableJoint::connectedBody_);
    v("anchor", &ConfigurableJoint::anchor_);
    v("connectedAnchor", &ConfigurableJoint::connectedAnchor_);
    v("autoConnectedAnchor", &ConfigurableJoint::autoConnectedAnchor_);
    v("axis", &ConfigurableJoint::axis_);
    v("secondaryAxis", &ConfigurableJoint::secondaryAxis_);
    v("motions", &ConfigurableJoint::motions_);
    v("linearLimit", &ConfigurableJoint::linearLimit_);
    v("lowAngularX", &ConfigurableJoint::lowAngularX_);
    v("highAngularX", &ConfigurableJoint::highAngularX_);
    v("angularY", &ConfigurableJoint::angularY_);
    v("angularZ", &ConfigurableJoint::angularZ_);
    v("breakForce", &ConfigurableJoint::breakForce_);
    v("breakTorque", &ConfigurableJoint::breakTorque_);
    v("enableCollision", &ConfigurableJoint::enableCollision_);
  }
  ConfigurableJoint(const ConfigurableJoint& other);
  ~ConfigurableJoint() override;

  // Null joins the body to a fixed point of the world; so does a connected body that leaves the
  // world or is destroyed (the joint then holds where it is).
  RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(RigidBody* body);
  // Where the joint sits, in this object's local space.
  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(Vector3 local);
  // Where it sits on the connected body, in that body's local space (world space with none).
  // While automatic, it is worked out from the anchor each time the joint is built.
  Vector3 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector3 point);
  bool AutoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  Vector3 Axis() const { return axis_; }
  void SetAxis(Vector3 local);
  Vector3 SecondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(Vector3 local);

  // Motions along and about the joint frame's X, Y, Z.
  JointMotion XMotion() const { return motions_[0]; }
  JointMotion YMotion() const { return motions_[1]; }
  JointMotion ZMotion() const { return motions_[2]; }
  JointMotion AngularXMotion() const { return motions_[3]; }
  JointMotion AngularYMotion() const { return motions_[4]; }
  JointMotion AngularZMotion() const { return motions_[5]; }
  void SetXMotion(JointMotion motion) { SetMotion(0, motion); }
  void SetYMotion(JointMotion motion) { SetMotion(1, motion); }
  void SetZMotion(JointMotion motion) { SetMotion(2, motion); }
  void SetAngularXMotion(JointMotion motion) { SetMotion(3, motion); }
  void SetAngularYMotion(JointMotion motion) { SetMotion(4, motion); }
  void SetAngularZMotion(JointMotion motion) { SetMotion(5, motion); }

  float LinearLimit() const { return linearLimit_; }
  void SetLinearLimit(float metres);
  float LowAngularXLimit() const { return lowAngularX_; }
  float HighAngularXLimit() const { return highAngularX_; }
  void SetAngularXLimits(float lowDegrees, float highDegrees);
  float AngularYLimit() const { return angularY_; }
  void SetAngularYLimit(float degrees);
  float AngularZLimit() const { return angularZ_; }
  void SetAngularZLimit(float degrees);

  // Newtons and newton-metres; infinite (the default) never breaks.
  float BreakForce() const { return breakForce_; }
  void SetBreakForce(float newtons);
  float BreakTorque() const { return breakTorque_; }
  void SetBreakTorque(float newtonMetres);
  bool EnableCollision() const { return enableCollision_; }
  // Whether the two joined bodies still collide with each other (default: no).
  void SetEnableCollision(bool enable);

  // Raised with the break force when the joint breaks, before it is destroyed.
  Event<float> onBreak;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class physics_internal::BulletWorld;

  void SetMotion(int index, JointMotion motion);
  void Changed();

  Ref<RigidBody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  Vector3 axis_ = Vector3::Right();
  Vector3 secondaryAxis_ = Vector3::Up();
  JointMotion motions_[6] = {JointMotion::FREE, JointMotion::FREE, JointMotion::FREE,
                             JointMotion::FREE, JointMotion::FREE, JointMotion::FREE};
  float linearLimit_ = 0.0f;
  float lowAngularX_ = 0.0f;
  float highAngularX_ = 0.0f;
  float angularY_ = 0.0f;
  float angularZ_ = 0.0f;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  physics_internal::JointProxy* proxy_ = nullptr;
};

}  // namespace engine
