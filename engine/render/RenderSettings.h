// The lighting environment of the world: ambient light (colour times intensity), exponential
// fog (colour, density per metre), the strength of environment reflections, the sky material
// and the sun; and how far each layer is drawn where a camera sets no distance of its own
// (0: to the far plane; the quality level scales both). One set per engine, read by the backend
// every frame, so a change shows at the next frame without any refresh.
#pragma once

#include <array>
#include <memory>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

struct RenderSettings {
  Color ambientColor{0.4f, 0.42f, 0.45f, 1};
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor{0.5f, 0.55f, 0.6f, 1};
  float fogDensity = 0.01f;
  float reflectionIntensity = 1.0f;
  std::shared_ptr<Material> skybox;  // null: cameras that clear to the sky use a plain colour
  Ref<Light> sun;                    // null: the brightest enabled directional light
  std::array<float, LayerMask::LAYER_COUNT> layerDrawDistances{};

  // The settings of the current engine.
  static RenderSettings& Current();
  Color Ambient() const { return ambientColor * ambientIntensity; }
  // The light the sky and `sun` stand for; null when there is no directional light.
  Light* Sun() const;
};

}  // namespace engine
