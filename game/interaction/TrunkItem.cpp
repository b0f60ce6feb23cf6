/*
 * Moves cargo in and out by reparenting, with switchedOff_ carrying the collider states from Put
 * to Get.
 */
#include "game/interaction/TrunkItem.h"

namespace game {

// The slot should be empty, which PutNext checks before calling.
TrunkItem* TrunkItem::Put(engine::SceneObject& cargo) {
  engine::Transform& slot = OwnerTransform();
  cargo.transform.SetPositionAndRotation(slot.Position(), slot.Rotation());
  cargo.transform.SetParent(&slot, true);
  item = &cargo;
  switchedOff_.clear();
  for (engine::Collider* collider : cargo.GetComponentsInChildren<engine::Collider>(true)) {
    // A collider that was already off is not remembered, so it stays off after Get.
    if (collider->Enabled()) {
      switchedOff_.emplace_back(collider);
    }
    collider->SetEnabled(false);
  }
  return this;
}

engine::SceneObject* TrunkItem::Get(engine::Transform& to) {
  engine::SceneObject* cargo = item.Get();
  if (cargo == nullptr) {
    return nullptr;
  }
  cargo->transform.SetPositionAndRotation(to.Position(), to.Rotation());
  cargo->transform.SetParent(&to, true);
  item = nullptr;
  for (const engine::Ref<engine::Collider>& collider : switchedOff_) {
    // A collider may have gone while the cargo was stowed.
    if (collider) {
      collider->SetEnabled(true);
    }
  }
  switchedOff_.clear();
  return cargo;
}

}  // namespace game
