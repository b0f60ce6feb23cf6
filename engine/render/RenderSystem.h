// The render step of the frame: keeps the enabled cameras, renderers, lights and lens flares
// (in the order they were enabled), culls every renderer against every enabled camera, raises
// the visibility notifications that changed, then hands the frame to the backend, if any.
// One per engine, added on first use; headless it draws nothing and culls only the renderers
// whose visibility someone listens to (the rest answer IsVisible when asked).
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Light;
class LensFlare;
class RenderBackend;

class RenderSystem final : public EngineSystem {
 public:
  // The current engine's render system.
  static RenderSystem& Current();

  RenderSettings& Settings() { return settings_; }
  const RenderSettings& Settings() const { return settings_; }

  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<LensFlare*>& Flares() const { return flares_; }
  // Cameras that draw to the screen, lowest depth first (the earliest enabled among equals).
  std::vector<Camera*> ScreenCamerasInDrawOrder() const;

  // Not owned; null draws nothing. The backend must outlive its use here.
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* Backend() const { return backend_; }

  // Recomputes the visibility of every renderer (headless: of those with listeners) and raises
  // the changed notifications.
  void UpdateVisibility();
  // Whether an enabled camera sees the renderer now.
  bool SeenByAnyCamera(const Renderer& renderer) const;
  void OnRender() override;

  // Called by the components as they are enabled and disabled.
  void Track(Camera& camera, bool enabled);
  void Track(Renderer& renderer, bool enabled);
  void Track(Light& light, bool enabled);
  void Track(LensFlare& flare, bool enabled);

 private:
  RenderSettings settings_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<LensFlare*> flares_;
  std::vector<Ref<Renderer>> hiddenByDisable_;
  RenderBackend* backend_ = nullptr;
};

}  // namespace engine
