/*
 * Turns trigger contacts into open and close requests for a list of transforms. Enter and exit
 * keep inside_ up to date, and the requests go out when it gains its first collider or loses its
 * last. A sweep on each physics step covers colliders that vanish without an exit.
 */
#include "game/interaction/InteractiveTransformOpener.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Utilities.h"

namespace game {

void InteractiveTransformOpener::OnTriggerEnter(engine::Collider& other) {
  ColliderTrigger::OnTriggerEnter(other);
  if (!Utilities::IsMaskContainsLayer(mask, other.Owner().Layer())) {
    return;
  }
  // Dead entries go first, so a size of 1 after the insert means no other live collider is inside.
  DropGone();
  if (std::find(inside_.begin(), inside_.end(), &other) != inside_.end()) {
    return;
  }
  inside_.emplace_back(&other);
  if (inside_.size() == 1) {
    InteractWhere(false);
  }
}

void InteractiveTransformOpener::OnTriggerExit(engine::Collider& other) {
  ColliderTrigger::OnTriggerExit(other);
  if (!Utilities::IsMaskContainsLayer(mask, other.Owner().Layer())) {
    return;
  }
  auto found = std::find(inside_.begin(), inside_.end(), &other);
  if (found == inside_.end()) {
    return;
  }
  inside_.erase(found);
  if (inside_.empty()) {
    InteractWhere(true);
  } else {
    // The entries left may all be dead, in which case this closes the transforms now.
    DropGone();
  }
}

void InteractiveTransformOpener::OnPhysicsStep() {
  DropGone();
}

void InteractiveTransformOpener::OnDisabled() {
  // A volume switched off ends its contacts without exits: start afresh when back on.
  inside_.clear();
}

void InteractiveTransformOpener::DropGone() {
  // Without this return an already empty volume would ask for a close on each physics step.
  if (inside_.empty()) {
    return;
  }
  std::erase_if(inside_, [](const engine::Ref<engine::Collider>& collider) {
    return !collider || !collider->InWorld();
  });
  if (inside_.empty()) {
    InteractWhere(true);
  }
}

void InteractiveTransformOpener::InteractWhere(bool opened) {
  for (const engine::Ref<InteractiveTransform>& transform : transforms) {
    // Interact flips the state, so a transform already in the wanted state must be skipped or it
    // would go the wrong way.
    if (transform && transform->IsOpened() == opened) {
      transform->Interact();
    }
  }
}

}  // namespace game
