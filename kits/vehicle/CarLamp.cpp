/*
 * Scales a lamp's lights from intensities recorded at the first Lighting call, so later calls
 * multiply the authored value and not an already dimmed one.
 */
#include "kits/vehicle/CarLamp.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/CarController.h"

namespace kits {

void CarLamp::Lighting(float intensity) {
  intensity_ = engine::Mathf::Clamp01(intensity);
  // While no light has been found, each call searches again.
  if (sources_.empty()) {
    CollectSources();
  }
  for (const Source& source : sources_) {
    if (engine::Light* light = source.light.Get()) {
      light->intensity = source.authored * intensity_;
      light->SetEnabled(intensity_ > 0);
    }
  }
}

void CarLamp::CollectSources() {
  for (engine::Light* light : Owner().GetComponentsInChildren<engine::Light>(true)) {
    sources_.push_back({light, light->intensity});
  }
}

CarController* CarLamp::Car() const {
  return Owner().GetComponentInParent<CarController>(true);
}

}  // namespace kits
