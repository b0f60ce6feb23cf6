/*
 * Builds the car's list of parts once at creation, then subscribes to each of them on enable and
 * unsubscribes on disable, passing their changes on through one car-level delegate. Lookups scan
 * that same list, so a part added to the hierarchy later is not found by itself.
 */
#include "game/interaction/CarBehaviour.h"

#include "engine/core/SceneObject.h"

namespace game {

CarPart* CarBehaviour::Get(CarPartType type) const {
  for (const engine::Ref<CarPart>& part : parts) {
    if (part && part->type == type) {
      return part.Get();
    }
  }
  return nullptr;
}

bool CarBehaviour::IsCarPartOpened(CarPartType type) const {
  CarPart* part = Get(type);
  return part != nullptr && part->IsOpened();
}

void CarBehaviour::OnCreated() {
  // Starting from an empty list keeps a repeated call from listing a part twice.
  parts.clear();
  for (CarPart* part : Owner().GetComponentsInChildren<CarPart>(true)) {
    parts.emplace_back(part);
  }
}

void CarBehaviour::OnEnabled() {
  for (const engine::Ref<CarPart>& part : parts) {
    if (part) {
      part->onOpenStateChanged.Add(this, &CarBehaviour::OnPartStateChanged);
    }
  }
}

void CarBehaviour::OnDisabled() {
  for (const engine::Ref<CarPart>& part : parts) {
    if (part) {
      part->onOpenStateChanged.Remove(this, &CarBehaviour::OnPartStateChanged);
    }
  }
}

void CarBehaviour::OnPartStateChanged(CarPart& part, bool isOpened) {
  onCarPartStateChanged(part, isOpened);
}

}  // namespace game
