/*
 * Dims one lens flare by camera distance on late frames while the component is enabled. Creation
 * collects the references and subscribes to the renderer; visibility changes then toggle the
 * component, whose enable and disable hooks switch the lens. The controller above supplies the
 * camera and calls RefreshFlare itself when it switches the lamps.
 */
#include "game/core/StreetLightFlare.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/core/StreetLightsController.h"

namespace game {

void StreetLightFlare::OnCreated() {
  flare = engine::Ref<engine::LensFlare>(Owner().GetComponent<engine::LensFlare>());
  if (engine::LensFlare* lens = flare.Get()) {
    lens->SetEnabled(false);
    lens->brightness = brightness;
  }
  controller = engine::Ref<StreetLightsController>(
      Owner().GetComponentInParent<StreetLightsController>(true));
  rendererVisibility =
      engine::Ref<engine::Renderer>(Owner().GetComponentInParent<engine::Renderer>(true));
  if (engine::Renderer* renderer = rendererVisibility.Get()) {
    visible_ = renderer->IsVisible();
    renderer->onVisibilityChanged.AddListener(this, &StreetLightFlare::OnVisibilityChanged);
  }
  // Gives RefreshFlare a camera to measure from before the first late frame has picked one.
  cam = engine::Ref<engine::Camera>(StreetLightsController::LiveCamera(nullptr));
}

void StreetLightFlare::OnDestroyed() {
  if (engine::Renderer* renderer = rendererVisibility.Get()) {
    renderer->onVisibilityChanged.RemoveListener(this, &StreetLightFlare::OnVisibilityChanged);
  }
}

// The listener is dropped only on destruction, so this also reaches a disabled component and can
// turn it back on.
void StreetLightFlare::OnVisibilityChanged(bool visible) {
  visible_ = visible;
  SetEnabled(visible);
}

void StreetLightFlare::OnEnabled() {
  // A lamp already in view when its flare comes on would otherwise wait for a visibility change.
  if (engine::Renderer* renderer = rendererVisibility.Get()) {
    visible_ = renderer->IsVisible();
  }
  if (engine::LensFlare* lens = flare.Get()) {
    lens->SetEnabled(true);
  }
}

void StreetLightFlare::OnDisabled() {
  if (engine::LensFlare* lens = flare.Get()) {
    lens->SetEnabled(false);
  }
}

void StreetLightFlare::OnLateFrame() {
  // A flare enabled while its renderer is hidden, or without a renderer, turns itself off again
  // here.
  if (!visible_) {
    SetEnabled(false);
    return;
  }
  if (fade) {
    engine::Camera* camera = controller ? controller->activeCamera.Get() : nullptr;
    cam = engine::Ref<engine::Camera>(
        StreetLightsController::LiveCamera(camera ? camera : cam.Get()));
    RefreshFlare();
  }
}

void StreetLightFlare::RefreshFlare() {
  engine::LensFlare* lens = flare.Get();
  engine::Camera* camera = cam.Get();
  if (!lens || !camera) {
    return;
  }
  distance = (OwnerTransform().Position() - camera->OwnerTransform().Position()).Length();
  // With maxDistance 200 and brightness 1, a camera 50 away gives 0.25 faded and brightness 0.75;
  // from 200 on the flare is dark.
  float faded = maxDistance > 0 ? std::min(1.0f, distance / maxDistance) : 1.0f;
  lens->brightness = (1 - faded) * brightness;
}

}  // namespace game
