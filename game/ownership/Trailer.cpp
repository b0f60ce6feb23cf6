/*
 * Keeps a trailer's wheels, mass and joint in step with being hitched, using the component's
 * enabled state as the switch. Creation gathers the wheels, sorts them by side and leaves the
 * joint free. Enabling looks for a car among the parents and turns the wheels on, so the hitch has
 * to reparent the trailer before enabling it. Each physics step then applies anti-roll forces and
 * engine torque, and disabling stops the wheels and makes the body heavy.
 */
#include "game/ownership/Trailer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ownership/TrailerConnection.h"

namespace game {

void Trailer::OnCreated() {
  wheelColliders.clear();
  leftWheelColliders.clear();
  rightWheelColliders.clear();
  for (kits::WheelCollider* w : Owner().GetComponentsInChildren<kits::WheelCollider>(true)) {
    wheelColliders.emplace_back(w);
    // The side comes from the wheel's x relative to its direct parent; exactly 0 counts as right.
    bool left = w->OwnerTransform().LocalPosition().x < 0;
    (left ? leftWheelColliders : rightWheelColliders).emplace_back(w);
    w->SetEnabled(false);
  }
  if (leftWheelColliders.size() != rightWheelColliders.size()) {
    engine::Log::Warning("Trailer " + Owner().Name() + ": " +
                         std::to_string(leftWheelColliders.size()) + " left and " +
                         std::to_string(rightWheelColliders.size()) +
                         " right wheels; the axles pair the first ones");
  }
  rigid = Owner().GetComponent<engine::RigidBody>();
  // Read once, before any change, so the standing factor never compounds: 1000 becomes 5000 on
  // disabling and 1000 again on enabling.
  mass = rigid ? rigid->Mass() : 0;
  joint = Owner().GetComponent<engine::ConfigurableJoint>();
  if (joint) {
    joint->SetConnectedBody(nullptr);
    joint->SetXMotion(engine::JointMotion::FREE);
    joint->SetYMotion(engine::JointMotion::FREE);
    joint->SetZMotion(engine::JointMotion::FREE);
    joint->SetAngularXMotion(engine::JointMotion::FREE);
    joint->SetAngularYMotion(engine::JointMotion::FREE);
    joint->SetAngularZMotion(engine::JointMotion::FREE);
  }
  if (rigid && COM) {
    rigid->SetCenterOfMass(OwnerTransform().InverseTransformPoint(COM->transform.Position()));
  }
  engine::SceneObject& child = Owner().GetScene().CreateObject("Audio", &OwnerTransform());
  child.transform.SetLocalPosition({});
  auto& source = child.AddComponent<engine::AudioSource>();
  source.maxDistance = 10;
  source.spatialBlend = 1;
  source.volume = 0.8f;
  source.playOnAwake = false;
  audio = &source;
}

void Trailer::OnEnabled() {
  carController =
      Owner().transform.Parent()
          ? Owner().transform.Parent()->Owner().GetComponentInParent<kits::CarController>()
          : nullptr;
  // The mass goes back first: a trailer with no car disables itself, and that step makes it
  // heavy again, so a standing trailer always ends at the standing mass.
  if (rigid) {
    rigid->SetMass(mass);
  }
  if (!carController) {
    SetEnabled(false);
    return;
  }
  // The car's front value replaces the authored stiffness and stays in place after unhitching.
  antiRoll = carController->antiRollFrontHorizontal;
  SetWheelsEnabled(true);
}

void Trailer::OnDisabled() {
  SetWheelsEnabled(false);
  for (const engine::Ref<kits::WheelCollider>& w : wheelColliders) {
    if (w) {
      w->motorTorque = 0;
    }
  }
  if (rigid) {
    if (!rigid->IsKinematic()) {
      rigid->SetVelocity({});
      rigid->SetAngularVelocity({});
    }
    rigid->SetMass(mass * STANDING_MASS_FACTOR);
  }
}

void Trailer::SetWheelsEnabled(bool enabled) {
  for (const engine::Ref<kits::WheelCollider>& w : wheelColliders) {
    if (w) {
      w->SetEnabled(enabled);
    }
  }
}

float Trailer::AntiRollForce(float travelLeft, float travelRight, float stiffness) {
  // Positive when the left wheel hangs lower: travels 0.75 and 0.25 at stiffness 50000 give 25000,
  // which the physics step applies downwards at the left wheel and upwards at the right.
  return (travelLeft - travelRight) * stiffness;
}

bool Trailer::Travel(const kits::WheelCollider& wheel, float& travel) {
  // Set before the early returns, so a wheel without usable contact counts as fully extended.
  travel = 1;
  kits::WheelHit hit;
  if (!wheel.IsGrounded() || !wheel.GetGroundHit(hit)) {
    return false;
  }
  // Guards the division below. Such a wheel counts as ungrounded, and the warning is logged once
  // per trailer, not on every step.
  if (wheel.suspensionDistance <= 0) {
    if (!warnedWheels_) {
      warnedWheels_ = true;
      engine::Log::Warning("Trailer " + Owner().Name() + ": a wheel without suspension travel");
    }
    return false;
  }
  float y = wheel.OwnerTransform().InverseTransformPoint(hit.point).y;
  // In the wheel's own space the contact lies below the centre, so y is negative: y -0.4, radius
  // 0.3 and suspension 0.2 give (0.4 - 0.3) / 0.2 = 0.5.
  travel = (-y - wheel.radius) / wheel.suspensionDistance;
  return true;
}

void Trailer::OnPhysicsStep() {
  if (!rigid || !carController) {
    return;
  }
  // Wheels pair by index within their side's list; a surplus wheel gets no anti-roll force but is
  // still driven below.
  size_t axles = std::min(leftWheelColliders.size(), rightWheelColliders.size());
  for (size_t i = 0; i < axles; ++i) {
    kits::WheelCollider* left = leftWheelColliders[i].Get();
    kits::WheelCollider* right = rightWheelColliders[i].Get();
    if (!left || !right) {
      continue;
    }
    float tL = 1;
    float tR = 1;
    bool groundedL = Travel(*left, tL);
    bool groundedR = Travel(*right, tR);
    if (!groundedL && !groundedR) {
      continue;
    }
    float force = AntiRollForce(tL, tR, antiRoll);
    // Only a wheel on the ground is pushed. With the left at 0.4 and the right in the air at 1,
    // the force is -0.6 times the stiffness, which lifts the left side.
    if (groundedL) {
      rigid->AddForceAtPosition(left->OwnerTransform().Up() * -force,
                                left->OwnerTransform().Position());
    }
    if (groundedR) {
      rigid->AddForceAtPosition(right->OwnerTransform().Up() * force,
                                right->OwnerTransform().Position());
    }
  }
  // Each wheel gets the full tenth, not a split of it: full gas (1) at engine torque 2000 puts 200
  // on every wheel.
  float torque = carController->inputs.gas * (carController->engineTorque / 10);
  for (const engine::Ref<kits::WheelCollider>& w : wheelColliders) {
    if (w) {
      w->motorTorque = torque;
    }
  }
}

void Trailer::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (audio && clip) {
    audio->PlayOneShot(clip);
  }
}

void Trailer::OnConnected(TrailerConnection& connection) {
  Connection = &connection;
  Play(connectedAudio);
  onConnectionStateChanged.Invoke(*this, true);
}

void Trailer::OnDisconnected(TrailerConnection& connection) {
  // A hitch that is not the current one cannot clear the connection.
  if (Connection.Get() != &connection) {
    return;
  }
  // Cleared before the listeners run, so IsConnected() is already false inside their callbacks.
  Connection = nullptr;
  Play(disconnectedAudio);
  onConnectionStateChanged.Invoke(*this, false);
}

}  // namespace game
