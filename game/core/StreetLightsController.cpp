/*
 * Switches the flares below it along with its own enabled state, and rechecks on each physics step
 * that activeCamera is live, since the flares read it while fading.
 */
#include "game/core/StreetLightsController.h"

#include "engine/core/SceneObject.h"
#include "game/core/StreetLightFlare.h"

namespace game {

engine::Camera* StreetLightsController::LiveCamera(engine::Camera* camera) {
  // The camera passed in wins while its object is active, so the choice does not jump between
  // cameras; a replacement must be enabled as well.
  if (camera && camera->Owner().ActiveInHierarchy()) {
    return camera;
  }
  for (engine::Camera* candidate : engine::Camera::AllCameras()) {
    if (candidate->IsActiveAndEnabled()) {
      return candidate;
    }
  }
  return nullptr;
}

void StreetLightsController::OnCreated() {
  SetLightsEnabled(false);
  FindCamera();
}

void StreetLightsController::OnEnabled() {
  SetLightsEnabled(true);
}

void StreetLightsController::OnDisabled() {
  SetLightsEnabled(false);
}

void StreetLightsController::OnPhysicsStep() {
  FindCamera();
}

void StreetLightsController::FindCamera() {
  activeCamera = engine::Ref<engine::Camera>(LiveCamera(activeCamera.Get()));
}

void StreetLightsController::SetLightsEnabled(bool enabled) {
  for (StreetLightFlare* flare : Owner().GetComponentsInChildren<StreetLightFlare>(true)) {
    flare->Owner().SetActive(enabled && enableFaders);
    flare->RefreshFlare();
  }
}

}  // namespace game
