/*
 * Finds the current engine's settings through its render system and picks the sun.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderSystem.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
  return RenderSystem::Current().Settings();
}

Light* RenderSettings::Sun() const {
  if (Light* light = sun.Get(); light && light->IsActiveAndEnabled()) {
    return light;
  }
  Light* best = nullptr;
  for (Light* light : RenderSystem::Current().Lights()) {
    // The strict comparison lets the earliest enabled light win among equally bright ones.
    if (light->type == LightType::DIRECTIONAL && (!best || light->intensity > best->intensity)) {
      best = light;
    }
  }
  return best;
}

}  // namespace engine
