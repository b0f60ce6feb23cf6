// A simulated body; the colliders of its object and of children without a nearer body form one
// compound. Dynamic bodies move under gravity, forces and contacts and write their pose back to
// the transform after each step; kinematic ones follow their transform and push dynamic ones.
// Setting the transform moves a body at once; forces added in a frame act in the next step.
// Velocities are metres and radians per second, in world space.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace physics_internal {
class BulletWorld;
struct BodyProxy;
}  // namespace physics_internal

// Every mode acts in the next physics step; what is added before it adds up.
enum class ForceMode {
  FORCE,            // newtons, over the step
  ACCELERATION,     // metres per second squared, whatever the mass
  IMPULSE,          // newton-seconds, all in the step
  VELOCITY_CHANGE,  // metres per second, all in the step, whatever the mass
};

// Frozen axes, in world space.
enum class RigidBodyConstraints : uint32_t {
  NONE = 0,
  FREEZE_POSITION_X = 1u << 0,
  FREEZE_POSITION_Y = 1u << 1,
  FREEZE_POSITION_Z = 1u << 2,
  FREEZE_ROTATION_X = 1u << 3,
  FREEZE_ROTATION_Y = 1u << 4,
  FREEZE_ROTATION_Z = 1u << 5,
  FREEZE_POSITION = 7u << 0,
  FREEZE_ROTATION = 7u << 3,
  FREEZE_ALL = 63u,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidBodyConstraints set, RigidBodyConstraints bits) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(bits)) != 0;
}

class RigidBody final : public Component {
 public:
  CITYDRIVE_COMPONENT(RigidBody)
  RigidBody() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("mass", &RigidBody::mass_);
    v("isKinematic", &RigidBody::isKinematic_);
    v("useGravity", &RigidBody::useGravity_);
    v("drag", &RigidBody::drag_);
    v("angularDrag", &RigidBody::angularDrag_);
    v("constraints", &RigidBody::constraints_);
    v("customCenterOfMass", &RigidBody::customCenterOfMass_);
    v("centerOfMass", &RigidBody::centerOfMass_);
  }
  CITYDRIVE_COPY_BY_FIELDS(RigidBody, Component)
  ~RigidBody() override;

  float Mass() const { return mass_; }
  // Kilograms; values <= 0 are refused with a log line.
  void SetMass(float kg);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Linear drag: the velocity loses drag * step of itself each step. Negative values read as 0.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidBodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints constraints);
  bool FreezeRotation() const;
  void SetFreezeRotation(bool freeze);

  // Zero until the body has been simulated; kinematic bodies report the speed of their moves.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  // Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // Centre of mass in the object's local space: taken from the colliders (by volume) unless set.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;

  // Ignored by kinematic bodies and bodies not in the world.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::FORCE);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::FORCE);
  // A force at a world point: it also turns the body about its centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::FORCE);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::FORCE);

  // Kinematic bodies move there over the next step (pushing what is in the way); dynamic ones
  // are placed there at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class physics_internal::BulletWorld;

  void ApplyForce(Vector3 force, Vector3 worldPoint, bool atPoint, ForceMode mode);
  void PropertiesChanged();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::NONE;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  physics_internal::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
