/*
 * Tracks which colliders occupy a trigger volume. Enter and stay events both lead to Add, exit
 * events remove, and Free prunes stale entries before it tests for emptiness, so the answer does
 * not depend on an exit having arrived.
 */
#include "game/online/NetworkTrigger.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/core/Utilities.h"

namespace game {

bool NetworkTrigger::Free() {
  Prune();
  return collisions.empty();
}

void NetworkTrigger::Prune() {
  std::erase_if(collisions, [](const engine::Ref<engine::Collider>& c) {
    // The null test must stay first, since the other two dereference the reference.
    return !c || !c->IsActiveAndEnabled() || c->IsDestroying();
  });
}

void NetworkTrigger::Add(engine::Collider& other) {
  if (!Utilities::IsMaskContainsLayer(mask, other.Owner().Layer())) {
    return;
  }
  // Stay events repeat for a collider already held, so without this search the list would grow
  // with duplicates.
  bool known =
      std::any_of(collisions.begin(), collisions.end(),
                  [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; });
  if (!known) {
    collisions.emplace_back(&other);
  }
}

void NetworkTrigger::OnTriggerEnter(engine::Collider& other) {
  ColliderTrigger::OnTriggerEnter(other);
  Add(other);
}

void NetworkTrigger::OnTriggerStay(engine::Collider& other) {
  ColliderTrigger::OnTriggerStay(other);
  Add(other);
}

void NetworkTrigger::OnTriggerExit(engine::Collider& other) {
  ColliderTrigger::OnTriggerExit(other);
  std::erase_if(collisions,
                [&](const engine::Ref<engine::Collider>& c) { return !c || c.Get() == &other; });
}

}  // namespace game
