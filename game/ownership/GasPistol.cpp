/*
 * Switches one pistol between two states. Enabling it holds the body kinematic with colliders off
 * and shows the touch control; Interact reverses all of that, so disabling and enabling the object
 * makes it ready for use again. The parts are looked up once in OnCreated, and a missing one is
 * skipped.
 */
#include "game/ownership/GasPistol.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/core/RoutineUtility.h"

namespace game {

void GasPistol::OnCreated() {
  InteractiveObject::OnCreated();
  rigidBody = Owner().GetComponent<engine::RigidBody>();
  collider = Owner().GetComponent<engine::Collider>();
  rope = Owner().GetComponentInChildren<kits::Rope>(true);
  thumb = Owner().GetComponentInChildren<InteractiveThumb>(true);
}

void GasPistol::Interact() {
  InteractiveObject::Interact();
  if (rigidBody) {
    rigidBody->SetIsKinematic(false);
  }
  SetCollidersEnabled(true);
  if (thumb) {
    thumb->Hide();
    thumb->Owner().SetActive(false);
  }
}

void GasPistol::SetCollidersEnabled(bool value) {
  // The hose's segments are remade on every regeneration: take the current ones.
  ropeColliders.clear();
  if (kits::Rope* hose = rope.Get()) {
    for (engine::SceneObject* segment : hose->Segments()) {
      for (engine::Collider* c : segment->GetComponents<engine::Collider>()) {
        ropeColliders.emplace_back(c);
      }
    }
  }
  if (collider) {
    collider->SetEnabled(value);
  }
  for (const engine::Ref<engine::Collider>& c : ropeColliders) {
    if (c) {
      c->SetEnabled(value);
    }
  }
}

void GasPistol::Hide() {
  // With the default lifeTime of 5 the spread is 1.25, so the wait falls between 3.75 and 6.25
  // seconds.
  const float spread = lifeTime * 0.25f;
  RoutineUtility::Do(
      *this, [this] { Owner().SetActive(false); },
      lifeTime + engine::Random::Range(-spread, spread));
}

void GasPistol::Reset() {
  StopAllRoutines();
}

void GasPistol::OnEnabled() {
  InteractiveObject::OnEnabled();
  if (rigidBody) {
    rigidBody->SetIsKinematic(true);
  }
  SetCollidersEnabled(false);
  if (thumb) {
    thumb->Owner().SetActive(true);
  }
}

// Drops a Hide still waiting, so it cannot switch the object off after it has been enabled again.
void GasPistol::OnDisabled() {
  InteractiveObject::OnDisabled();
  StopAllRoutines();
}

}  // namespace game
