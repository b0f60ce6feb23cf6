// A person of the city walking to and fro between two points at a steady pace, with the
// animator's "speed" at a walk while moving. A body that hits it faster than KNOCK_SPEED knocks
// it down: the animator goes off (the ragdoll falls limp) and the person gets up after
// LIE_SECONDS. While down it stands where it is and its own collider is off, so the falling
// limbs are not pushed out.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace game {

class Stroller final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Stroller)

  static constexpr float WALK_SPEED = 1.3f;   // metres per second
  static constexpr float WALK_BLEND = 1.0f;   // the animator's "speed" of a walk
  static constexpr float KNOCK_SPEED = 3.0f;  // metres per second of the hitting body
  static constexpr float LIE_SECONDS = 4.0f;

  engine::Vector3 from;
  engine::Vector3 to;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider> body;

 protected:
  void OnFrame() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine LieThenGetUp();

  bool back_ = false;
};

}  // namespace game
