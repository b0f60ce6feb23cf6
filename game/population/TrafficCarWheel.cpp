/*
 * Caches the wheel's renderer for the visibility test and sets the wheel's whole local rotation on
 * every turn, so both angles are absolute, not steps.
 */
#include "game/population/TrafficCarWheel.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace game {

void TrafficCarWheel::OnCreated() {
  r_ = Owner().GetComponentInChildren<engine::Renderer>(true);
}

bool TrafficCarWheel::IsVisible() const {
  // A wheel with no renderer counts as visible.
  const engine::Renderer* r = r_.Get();
  return r == nullptr || r->IsVisible();
}

void TrafficCarWheel::Turn(float wheelRotation, float steeringAngle) {
  float steer = applySteering ? steeringModifyer * -steeringAngle : 0.0f;
  OwnerTransform().SetLocalRotation(engine::Quaternion::Euler(wheelRotation, steer, 0));
}

}  // namespace game
