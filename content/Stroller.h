// A person of the city walking to and fro between two points at a steady pace, with the
// animator's "speed" at a walk while moving. While the animator is off (the ragdoll limp) the
// person stands where it is and its own collider is off, so the falling limbs are not pushed out.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace content {

class Stroller final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Stroller)

  static constexpr float WALK_SPEED = 1.3f;  // metres per second
  static constexpr float WALK_BLEND = 1.0f;  // the animator's "speed" of a walk

  engine::Vector3 from;
  engine::Vector3 to;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider> body;

 protected:
  void OnFrame() override;

 private:
  bool back_ = false;
};

}  // namespace content
