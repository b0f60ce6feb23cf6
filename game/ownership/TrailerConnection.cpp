/*
 * Moves a trailer between two states: hitched, with its joint bound to the car's body, and
 * released, with the joint free. Both ways of disconnecting, and the hitch being disabled, go
 * through Release, which does nothing without a trailer. The trailer's own reactions follow from
 * being enabled or disabled here and from the OnConnected and OnDisconnected calls.
 */
#include "game/ownership/TrailerConnection.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/ownership/Trailer.h"

namespace game {

void TrailerConnection::OnCreated() {
  if (!anchor) {
    anchor = &Owner();
  }
}

void TrailerConnection::OnDisabled() {
  // A car going away must not take the trailer with it.
  if (trailer) {
    Release(nullptr, false);
  }
}

void TrailerConnection::Connect(Trailer& newTrailer) {
  if (trailer) {
    return;
  }
  // Ends a roll-back still running on this hitch, which would otherwise go on moving the trailer
  // after it is hitched.
  StopAllRoutines();
  trailer = &newTrailer;
  engine::Transform& hitch = anchor ? anchor->transform : OwnerTransform();
  engine::Transform& moved = newTrailer.OwnerTransform();
  // The trailer becomes a sibling of the anchor, so copying the anchor's local pose puts it
  // exactly there.
  moved.SetParent(hitch.Parent(), false);
  moved.SetLocalPosition(hitch.LocalPosition());
  moved.SetLocalRotation(hitch.LocalRotation());
  trailerJoint = newTrailer.joint;
  if (engine::ConfigurableJoint* joint = trailerJoint.Get()) {
    // Turned off first so that the anchor set below, the hitch's point in the car body's space, is
    // the one the joint uses.
    joint->SetAutoConfigureConnectedAnchor(false);
    engine::RigidBody* car = Owner().GetComponentInParent<engine::RigidBody>();
    joint->SetConnectedBody(car);
    if (car) {
      joint->SetConnectedAnchor(car->OwnerTransform().InverseTransformPoint(hitch.Position()));
    }
    joint->SetEnableCollision(false);
    joint->SetXMotion(engine::JointMotion::LOCKED);
    joint->SetYMotion(engine::JointMotion::LOCKED);
    joint->SetZMotion(engine::JointMotion::LOCKED);
    joint->SetAngularZMotion(engine::JointMotion::LOCKED);
    joint->SetAngularXMotion(engine::JointMotion::LIMITED);
    joint->SetAngularYMotion(engine::JointMotion::LIMITED);
  }
  // Has to follow the reparenting: Trailer::OnEnabled searches the parents for the car and
  // disables the trailer again when it finds none.
  newTrailer.SetEnabled(true);
  newTrailer.OnConnected(*this);
}

void TrailerConnection::Disconnect() {
  Release(nullptr, true);
}

void TrailerConnection::Disconnect(engine::Transform* newParent) {
  // A null parent counts as a plain unhitching and rolls back too.
  Release(newParent, newParent == nullptr);
}

void TrailerConnection::Release(engine::Transform* newParent, bool rollBack) {
  if (!trailer) {
    return;
  }
  StopAllRoutines();
  Trailer& released = *trailer;
  released.OwnerTransform().SetParent(newParent, true);
  // The routine runs on this hitch, so it starts only while the hitch is active and enabled.
  if (rollBack && IsActiveAndEnabled()) {
    StartRoutine(RollBack(&released.Owner()));
  }
  if (engine::ConfigurableJoint* joint = trailerJoint.Get()) {
    joint->SetConnectedBody(nullptr);
    joint->SetConnectedAnchor({});
    joint->SetXMotion(engine::JointMotion::FREE);
    joint->SetYMotion(engine::JointMotion::FREE);
    joint->SetZMotion(engine::JointMotion::FREE);
    joint->SetAngularXMotion(engine::JointMotion::FREE);
    joint->SetAngularYMotion(engine::JointMotion::FREE);
    joint->SetAngularZMotion(engine::JointMotion::FREE);
  }
  // Both references are cleared before the trailer is told, so its listeners already see this
  // hitch as free; `released` keeps the trailer reachable for the last two calls.
  trailer = nullptr;
  trailerJoint = nullptr;
  released.OnDisconnected(*this);
  released.SetEnabled(false);
}

engine::Routine TrailerConnection::RollBack(engine::Ref<engine::SceneObject> moved) {
  co_await engine::WaitFrame{};
  // The trailer may have been destroyed during the frame's wait; the loop below repeats the check
  // for the same reason.
  if (!moved) {
    co_return;
  }
  engine::Vector3 target =
      moved->transform.Position() - moved->transform.Forward() * ROLL_BACK_DISTANCE;
  float time = MOVE_TRAILER_TIME;
  while (time >= 0 && moved) {
    // The fraction applies to the distance still left, not to the whole. With 0.075 s frames it
    // runs 0, 0.25, 0.5, 0.75, which brings the trailer to 0, 0.125, 0.3125 and about 0.453 of the
    // 0.5 m.
    float fraction = std::clamp(1 - time / MOVE_TRAILER_TIME, 0.0f, 1.0f);
    engine::Vector3 at = moved->transform.Position();
    moved->transform.SetPosition(at + (target - at) * fraction);
    co_await engine::WaitFrame{};
    time -= engine::Time::DeltaTime();
  }
}

}  // namespace game
