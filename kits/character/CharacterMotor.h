// The walking character's body: an upright capsule on a rigid body, its origin at the feet.
// Each physics step it moves at walkSpeed x boost along the move input (x right, z forward in
// its own frame), falls under its own gravity, walks up slopes up to slopeLimit and onto
// steps up to stepOffset high, and is stopped by anything steeper or higher. The capsule is a
// real contact body: it enters trigger volumes and pushes what it runs into.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"

namespace kits {

class CharacterMotor final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CharacterMotor)

  float walkSpeed = 4;  // m/s at full input
  float boostMultiplier = 1;
  float acceleration = 30;  // m/s² toward the wanted velocity on the ground
  float airControl = 0.3f;  // share of it in the air
  float gravity = 20;       // m/s²
  float maxFallSpeed = 40;  // m/s
  float height = 1.8f;
  float radius = 0.35f;
  float mass = 70;
  float stepOffset = 0.35f;  // metres
  float slopeLimit = 45;     // degrees
  engine::LayerMask groundLayers = engine::LayerMask::Everything();

  // The move input: x right, z forward, in the character's frame; longer than 1 is cut to 1,
  // zero stops.
  void Move(engine::Vector3 direction);
  engine::Vector3 MoveInput() const { return moveInput_; }
  bool IsGrounded() const { return grounded_; }
  engine::Vector3 GroundNormal() const { return groundNormal_; }
  engine::Vector3 Velocity() const;
  engine::RigidBody* Body() const { return body_.Get(); }
  engine::CapsuleCollider* Capsule() const { return capsule_.Get(); }
  // Where the ground probe's rays start for feet at `feet`; each goes GroundProbeReach() down.
  std::array<engine::Vector3, 5> GroundProbeOrigins(engine::Vector3 feet) const;
  float GroundProbeReach() const;

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  struct Ground {
    bool found = false;
    float gap = 0;  // metres between the feet and the ground below
    engine::Vector3 normal = engine::Vector3::Up();
  };
  Ground ProbeGround(engine::Vector3 feet) const;
  // Lifts the body onto a step ahead along `direction` when there is one it may climb.
  bool ClimbStep(engine::Vector3 feet, engine::Vector3 direction);

  engine::Ref<engine::RigidBody> body_;
  engine::Ref<engine::CapsuleCollider> capsule_;
  engine::Vector3 moveInput_;
  bool grounded_ = false;
  engine::Vector3 groundNormal_ = engine::Vector3::Up();
};

}  // namespace kits
