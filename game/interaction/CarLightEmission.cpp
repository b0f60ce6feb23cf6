/*
 * Blends the glow of several lamps into one material colour, reading the brightness each lamp last
 * stored in LightIntencity.
 */
#include "game/interaction/CarLightEmission.h"

#include "engine/core/SceneObject.h"

namespace game {

void CarLightEmission::OnCreated() {
  renderer = Owner().GetComponent<engine::Renderer>();
  carController = Owner().GetComponentInParent<kits::CarController>(true);
}

void CarLightEmission::OnFrame() {
  engine::Color sum{0, 0, 0, 1};
  for (const LightConfig& config : lightConfigs) {
    if (const CarLightBase* lamp = config.sharedLight.Get()) {
      const engine::Color c = config.color.Evaluate(lamp->LightIntencity);
      sum += c;
    }
  }
  emissionColor = sum;
  // An index outside the renderer's materials skips the write, but emissionColor still holds the
  // new sum.
  if (engine::Renderer* r = renderer.Get(); r && material >= 0 && material < r->MaterialCount()) {
    if (std::shared_ptr<engine::Material> m = r->GetMaterial(material)) {
      m->SetColor(EMISSION_COLOR, emissionColor);
    }
  }
}

}  // namespace game
