// The glare of one street lamp: its lens flare shines only while the lamp's renderer (found among
// its parents) is visible, and fades from `brightness` at the lamp to nothing at `maxDistance`
// from the camera. The renderer's visibility switches this component on and off, also while it
// is disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Renderer.h"

namespace game {

class StreetLightsController;

class StreetLightFlare final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(StreetLightFlare)

  bool fade = true;
  float brightness = 1;
  float maxDistance = 200;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::LensFlare> flare;
  float distance = 0;
  // The lamp's renderer whose visibility this follows.
  engine::Ref<engine::Renderer> rendererVisibility;
  engine::Ref<StreetLightsController> controller;

  bool IsVisible() const { return visible_; }
  // Lens-flare brightness from the camera distance; nothing without a camera or a flare.
  void RefreshFlare();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void OnVisibilityChanged(bool visible);

  bool visible_ = false;
};

}  // namespace game
