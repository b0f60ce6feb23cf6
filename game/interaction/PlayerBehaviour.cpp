/*
 * Tracks which interaction thumbs and which car are near the player, and turns the interact key
 * into a tap on a thumb's control. A routine started on enable repeats Scan, which compares the
 * physics query with interactiveThumbs and shows or hides only what changed.
 * InteractWithNearestThumb works from that list, so it sees the surroundings as of the last scan.
 */
#include "game/interaction/PlayerBehaviour.h"

#include <algorithm>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/interaction/GameKeys.h"

namespace game {

void PlayerBehaviour::Scan() {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  const engine::Vector3 center = OwnerTransform().Position();
  const std::vector<engine::Collider*> found =
      physics.OverlapSphere(center, radius, interactiveLayer);

  // Entries whose collider or thumb is gone are dropped too: their control must not stay.
  std::erase_if(interactiveThumbs, [&found](const auto& entry) {
    // An entry stays only while both references are alive and the query still returns its
    // collider.
    const bool inRange = entry.first && entry.second &&
                         std::find(found.begin(), found.end(), entry.first.Get()) != found.end();
    if (!inRange && entry.second) {
      entry.second->Hide();
    }
    return !inRange;
  });
  for (engine::Collider* collider : found) {
    const bool known =
        std::any_of(interactiveThumbs.begin(), interactiveThumbs.end(),
                    [collider](const auto& entry) { return entry.first.Get() == collider; });
    // Already shown, so Show is not called again and the entry is not duplicated.
    if (known) {
      continue;
    }
    if (auto* thumb = collider->Owner().GetComponent<InteractiveThumb>()) {
      thumb->Show();
      interactiveThumbs.emplace_back(collider, thumb);
    }
  }

  // Cleared on each scan, so a car that is out of range or destroyed is forgotten.
  CarNear = nullptr;
  CarBehaviourNear = nullptr;
  for (engine::Collider* collider : physics.OverlapSphere(center, radius * 0.5f, carLayer)) {
    // The collider may sit on a child of the car, so the search goes up through the parents. With
    // radius 4, only cars within 2 are considered.
    if (auto* car = collider->Owner().GetComponentInParent<EnterExitCar>()) {
      CarNear = car;
      CarBehaviourNear = car->Owner().GetComponent<CarBehaviour>();
    }
  }
}

bool PlayerBehaviour::InteractWithNearestThumb() {
  const engine::Vector3 center = OwnerTransform().Position();
  std::vector<std::pair<float, InteractiveThumb*>> byDistance;
  for (const auto& [collider, thumb] : interactiveThumbs) {
    if (thumb && thumb->thumbObject && thumb->thumbObject->ActiveInHierarchy()) {
      byDistance.emplace_back(engine::Vector3::Distance(center, thumb->SelfTransform().Position()),
                              thumb.Get());
    }
  }
  // Stable, so thumbs at equal distance keep the order in which they were shown.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, thumb] : byDistance) {
    engine::SceneObject& control = *thumb->thumbObject;
    if (auto* button = control.GetComponentInChildren<engine::Button>()) {
      // A refused click moves on to the next nearest thumb. A control that has a button is not
      // tried as a toggle.
      if (button->Click()) {
        return true;
      }
    } else if (auto* toggle = control.GetComponentInChildren<engine::Toggle>()) {
      if (toggle->IsInteractable()) {
        toggle->SetIsOn(!toggle->IsOn());
        return true;
      }
    }
  }
  return false;
}

void PlayerBehaviour::OnEnabled() {
  StartRoutine(Scanning());
}

void PlayerBehaviour::OnDisabled() {
  // Scanning must stop before the list is emptied, or a later pass would show the thumbs again.
  StopAllRoutines();
  for (const auto& [collider, thumb] : interactiveThumbs) {
    if (thumb) {
      thumb->Hide();
    }
  }
  // Scan skips Show for listed colliders, so entries kept here would stay hidden after the
  // component is enabled again.
  interactiveThumbs.clear();
}

void PlayerBehaviour::OnFrame() {
  engine::InputSystem& input = engine::InputSystem::Current();
  GameKeys::BindDefaults(input.Actions());
  if (input.GetButtonDown(GameKeys::INTERACT)) {
    InteractWithNearestThumb();
  }
}

engine::Routine PlayerBehaviour::Scanning() {
  while (true) {
    Scan();
    co_await engine::WaitSeconds{UPDATE_TIME};
  }
}

}  // namespace game
