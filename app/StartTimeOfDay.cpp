/*
 * Sets the hour once for each new sun, retrying on later frames until SetTime returns true.
 */
#include "app/StartTimeOfDay.h"

#include "content/scenes/CityLighting.h"
#include "engine/render/RenderSettings.h"

namespace app {

void StartTimeOfDay::OnInput() {
  const engine::Light* sun = engine::RenderSettings::Current().Sun();
  if (sun && sun != setFor_ && content::CityLighting::SetTime(hours_)) {
    setFor_ = sun;
  }
}

}  // namespace app
