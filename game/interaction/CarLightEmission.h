// Makes a lamp's mesh glow: every frame the emission colour of one of its renderer's materials
// is black plus, for each configured lamp, the lamp gradient's colour at that lamp's brightness
// (alpha included), so one tail-light mesh can glow red for braking and white for reversing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "game/interaction/CarLightBase.h"
#include "kits/vehicle/CarController.h"

namespace game {

class CarLightEmission final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarLightEmission)

  static constexpr const char* EMISSION_COLOR = "_EmissionColor";

  struct LightConfig {
    engine::Ref<CarLightBase> sharedLight;
    engine::Gradient color;
  };

  // The index of the renderer's material to drive.
  int material = 0;
  std::vector<LightConfig> lightConfigs;
  // On its object and among its parents, found when created.
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<kits::CarController> carController;
  engine::Color emissionColor;

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace game
