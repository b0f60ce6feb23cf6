/*
 * Filters trigger contacts by the layer of the other object and forwards the matching ones to the
 * dealer place; without such a parent both events are dropped.
 */
#include "game/ownership/DealerTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Utilities.h"
#include "game/ownership/DealerSpawnPlace.h"

namespace game {

void DealerTrigger::OnEnabled() {
  // Looked up on each enabling, so a changed parent is picked up then.
  dealerPlace = Owner().GetComponentInParent<DealerSpawnPlace>();
}

bool DealerTrigger::Counts(const engine::Collider& other) const {
  return Utilities::IsMaskContainsLayer(mask, other.Owner().Layer());
}

void DealerTrigger::OnTriggerEnter(engine::Collider& other) {
  if (dealerPlace && Counts(other)) {
    dealerPlace->OnEnter();
  }
}

void DealerTrigger::OnTriggerExit(engine::Collider& other) {
  if (dealerPlace && Counts(other)) {
    dealerPlace->OnExit();
  }
}

}  // namespace game
