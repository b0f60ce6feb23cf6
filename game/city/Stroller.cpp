/*
 * Moves the person by setting the transform each frame, with the animator's enabled state deciding
 * between walking and lying. A hard hit switches the animator off, and a timed routine switches it
 * back on.
 */
#include "game/city/Stroller.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Stroller::OnFrame() {
  engine::Animator* a = animator.Get();
  bool animated = a != nullptr && a->IsActiveAndEnabled();
  if (engine::Collider* c = body.Get(); c != nullptr && c->Enabled() != animated) {
    c->SetEnabled(animated);
  }
  if (!animated) {
    return;
  }
  engine::Transform& t = Owner().transform;
  engine::Vector3 target = back_ ? from : to;
  engine::Vector3 way = target - t.Position();
  // Only ground distance counts; height stays as it is until arrival sets the exact target.
  way.y = 0;
  float step = WALK_SPEED * engine::Time::DeltaTime();
  float left = way.Length();
  // At 0.02 seconds a frame the step is 0.026 metres. Anything nearer snaps to the target and
  // turns round, which also keeps the division below from a zero length.
  if (left <= step) {
    t.SetPosition(target);
    back_ = !back_;
    return;
  }
  engine::Vector3 heading = way / left;
  t.SetPositionAndRotation(t.Position() + heading * step,
                           engine::Quaternion::LookRotation(heading));
  a->SetFloat("speed", WALK_BLEND);
}

void Stroller::OnCollisionEnter(const engine::Collision& collision) {
  engine::Animator* a = animator.Get();
  if (a == nullptr || !a->Enabled() || collision.rigidBody == nullptr ||
      collision.relativeVelocity.Length() < KNOCK_SPEED ||
      collision.rigidBody->OwnerTransform().IsChildOf(OwnerTransform())) {
    return;  // its own limbs settling are no hit
  }
  // Further hits are ignored while the animator is off, so only one routine waits at a time.
  a->SetEnabled(false);
  StartRoutine(LieThenGetUp());
}

engine::Routine Stroller::LieThenGetUp() {
  co_await engine::WaitSeconds{LIE_SECONDS};
  if (engine::Animator* a = animator.Get()) {
    a->SetEnabled(true);
  }
}

}  // namespace game
