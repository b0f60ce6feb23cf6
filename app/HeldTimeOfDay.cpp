/*
 * Keeps the city's lighting at one hour: the lighting is applied when the sun object changes, and
 * headlights are switched again on every fifteenth frame that has a sun.
 */
#include "app/HeldTimeOfDay.h"

#include "content/scenes/CityLighting.h"
#include "engine/render/RenderSettings.h"

namespace app {
namespace {

constexpr int HEADLIGHT_CHECK_FRAMES = 15;

}  // namespace

void HeldTimeOfDay::OnInput() {
  const engine::Light* sun = engine::RenderSettings::Current().Sun();
  if (!sun) {
    return;
  }
  if (sun != litFor_) {
    litFor_ = sun;
    content::CityLighting::Apply(hours_);
  }
  if (++frames_ % HEADLIGHT_CHECK_FRAMES == 0) {
    content::CityLighting::SwitchHeadlights(content::CityLighting::IsNight(hours_));
  }
}

}  // namespace app
