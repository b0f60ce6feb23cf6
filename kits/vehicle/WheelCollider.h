// A wheel on a rigid body. Its transform is the suspension's mount: each physics step a ray of
// suspensionDistance + radius goes down its up axis; on ground the wheel holds the body up with
// spring and damper and grips with tyre forces at the contact, motor and brake torque acting
// along its heading (steerAngle about its up, positive toward +X). It is no physics collider and
// raises no contact or trigger events; it works under any dynamic body (a car, a trailer).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace kits {

struct SuspensionSpring {
  float spring = 35000;  // N/m
  float damper = 4500;   // N·s/m
  // Where the body rests on the suspension: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
};

struct WheelHit {
  engine::Vector3 point;
  engine::Vector3 normal;
  engine::Vector3 forwardDir;   // the heading along the ground
  engine::Vector3 sidewaysDir;  // to the wheel's right along the ground
  float force = 0;              // suspension push, newtons
  float forwardSlip = 0;        // share of the grip the drive and brake ask for, -1..1
  float sidewaysSlip = 0;       // sideways over rolling speed at the contact
  engine::Ref<engine::Collider> collider;
};

class WheelCollider final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(WheelCollider)

  // Grip is this times the suspension force (then times a friction stiffness).
  static constexpr float TYRE_GRIP = 1.1f;
  static constexpr float ROLLING_RESISTANCE = 0.015f;
  // A share of the mass under a wheel that its tyre may stop within one step: below 1, so
  // the four wheels of a body never overshoot together.
  static constexpr float RESPONSE = 0.5f;

  float radius = 0.35f;
  float mass = 20;  // kg, for the spin of a wheel in the air
  float suspensionDistance = 0.2f;
  SuspensionSpring suspensionSpring;
  float camber = 0;       // degrees about the heading, for the wheel's pose
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m, never pushes
  float steerAngle = 0;   // degrees
  // Tyre forces act this far above the contact, in metres along the wheel's up.
  float forceAppPointDistance = 0.1f;
  float forwardStiffness = 1;  // grip multipliers along and across the heading
  float sidewaysStiffness = 1;
  engine::LayerMask groundLayers = engine::LayerMask::Everything();

  bool IsGrounded() const { return grounded_; }
  // False (and `hit` unchanged) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Spin in revolutions per minute, positive rolling forward.
  float Rpm() const;
  // How far the suspension is out: 0 fully compressed, 1 fully extended (also in the air).
  float Travel() const;
  // Where the wheel's centre is and how it is turned (steer, camber, spin), for its model.
  void GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const;
  // The same pose in the frame of the wheel's parent.
  void GetLocalPose(engine::Vector3& position, engine::Quaternion& rotation) const;
  // The body the wheel pushes: the nearest up its parents; null when there is none.
  engine::RigidBody* AttachedRigidBody() const;
  // The share of the body's mass this wheel carries: the mass over its enabled wheels.
  float SprungMass() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  void FindBody();
  // How far below the mount the suspension ray starts: past the own body's boxes and spheres.
  // Worked out again when the wheel moves on its body or changes size, not when the body's
  // shapes change.
  float RayStartBelowBody(const engine::RigidBody& body) const;
  void Airborne(float dt);
  // Drive, brake and cornering force at the contact, along the ground.
  engine::Vector3 TyreForce(engine::RigidBody& body, engine::RigidBody* ground, float load,
                            float dt);

  engine::Ref<engine::RigidBody> body_;
  int64_t wheelSetSeen_ = -1;
  float sprungMass_ = 0;
  float rayStart_ = 0;
  engine::Vector3 rayMount_;  // what rayStart_ was worked out for
  float rayRadius_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  float hitDistance_ = 0;
  float compression_ = 0;
  float angularVelocity_ = 0;  // rad/s
  float spinDegrees_ = 0;
};

}  // namespace kits
