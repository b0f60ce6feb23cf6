/*
 * Looks the slots up afresh on each call, so no list has to follow changes in the hierarchy.
 */
#include "game/interaction/TrunkController.h"

namespace game {

std::vector<TrunkItem*> TrunkController::Items() const {
  return Owner().GetComponentsInChildren<TrunkItem>(false);
}

std::vector<TrunkItem*> TrunkController::AllItems() const {
  return Owner().GetComponentsInChildren<TrunkItem>(true);
}

TrunkItem* TrunkController::PutNext(engine::SceneObject& cargo) {
  for (TrunkItem* slot : Items()) {
    if (slot->Empty()) {
      return slot->Put(cargo);
    }
  }
  return nullptr;
}

engine::SceneObject* TrunkController::GetCargo(TrunkItem& from, engine::Transform& to) {
  // Checked here because the slot's own Get hands out cargo even when the slot is inactive.
  if (!from.IsActiveAndEnabled() || from.Empty()) {
    return nullptr;
  }
  return from.Get(to);
}

}  // namespace game
