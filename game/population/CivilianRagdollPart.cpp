/*
 * Passes what happens to one ragdoll body on to the pedestrian above it in the hierarchy, then
 * applies the push to this body alone. A hit knocks the pedestrian down first, because a body that
 * is still kinematic does not respond to impulses. PushAwayFrom then pushes a dynamic body at once
 * and leaves a kinematic one to a routine that waits for it to fall limp.
 */
#include "game/population/CivilianRagdollPart.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/ownership/Weapon.h"
#include "game/population/Civilian.h"

namespace game {

void CivilianRagdollPart::OnCreated() {
  civilian_ = Owner().GetComponentInParent<Civilian>(true);
}

Civilian* CivilianRagdollPart::GetCivilian() const {
  return civilian_.Get();
}

void CivilianRagdollPart::OnCollisionEnter(const engine::Collision& collision) {
  if (Civilian* c = civilian_.Get()) {
    c->OnHit(collision.collider != nullptr ? &collision.collider->Owner() : nullptr,
             collision.impulse);
  }
}

void CivilianRagdollPart::Hit(Weapon* weapon, engine::SceneObject* hitter) {
  // A pedestrian already down is not hit again, but the push below still reaches the body.
  if (Civilian* c = civilian_.Get(); c != nullptr && !c->IsKnockedOut()) {
    c->Hit(weapon, hitter);
  }
  // Away from where the strike comes from: the weapon, else the object that struck.
  if (weapon != nullptr) {
    PushAwayFrom(weapon->OwnerTransform().Position(), static_cast<float>(weapon->damage));
  } else if (hitter != nullptr) {
    PushAwayFrom(hitter->transform.Position(), HIT_IMPULSE);
  }
}

void CivilianRagdollPart::PushAwayFrom(engine::Vector3 from, float impulse) {
  auto* body = Owner().GetComponent<engine::RigidBody>();
  if (body == nullptr) {
    return;
  }
  engine::Vector3 away = OwnerTransform().Position() - from;
  // Coinciding points give no direction to normalise.
  if (away.Length() <= 0.00001f) {
    return;
  }
  if (body->IsKinematic()) {
    StartRoutine(PushOnceLimp(away.Normalized() * impulse));
    return;
  }
  body->AddForce(away.Normalized() * impulse, engine::ForceMode::IMPULSE);
}

// Looks again after each physics step and pushes at most once; the impulse is dropped if the body
// is still kinematic after the last of LIMP_STEPS.
engine::Routine CivilianRagdollPart::PushOnceLimp(engine::Vector3 impulse) {
  for (int step = 0; step < LIMP_STEPS; ++step) {
    co_await engine::WaitPhysicsStep{};
    auto* body = Owner().GetComponent<engine::RigidBody>();
    if (body != nullptr && !body->IsKinematic()) {
      body->AddForce(impulse, engine::ForceMode::IMPULSE);
      co_return;
    }
  }
}

}  // namespace game
