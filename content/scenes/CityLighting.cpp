#include "content/scenes/CityLighting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/layout/CityPalette.h"
#include "content/parts/ContentMaterials.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "kits/vehicle/CarController.h"

namespace content {
namespace {

constexpr float SUNRISE = 6.5f;
constexpr float SUNSET = 19.5f;
constexpr float MAX_ELEVATION = 58;  // degrees at noon
constexpr float AZIMUTH = 307.5f;    // the sun's bearing at 13:00
// Street lamps and the gas station's canopy lights.
constexpr std::string_view LAMP_PREFIX = "StreetLamp_";
constexpr std::string_view CANOPY_LIGHT = "CanopyLight";
const engine::Color DAY_FOG{0.7f, 0.76f, 0.84f, 1};
const engine::Color NIGHT_FOG{0.035f, 0.045f, 0.075f, 1};
const engine::Color WINDOW_GLOW{0.75f, 0.7f, 0.62f, 1};
const engine::Color LAMP_GLOW{1.6f, 1.45f, 1.1f, 1};

// Degrees above the horizon: a half sine over the day, below it at night.
float Elevation(float hours) {
  float day = (hours - SUNRISE) / (SUNSET - SUNRISE);
  if (day >= 0 && day <= 1) {
    return MAX_ELEVATION * std::sin(day * engine::Mathf::PI);
  }
  float night = (hours < SUNRISE ? hours + 24 - SUNSET : hours - SUNSET) / (24 - SUNSET + SUNRISE);
  return -40 * std::sin(night * engine::Mathf::PI);
}

}  // namespace

void CityLighting::PlaceSun(engine::Light& sun, float hours) {
  float elevation = Elevation(hours);
  float azimuth = AZIMUTH + (hours - 13) * 15;
  // Below the horizon the light still points where the sun is, so the sky darkens, but it
  // shines on nothing.
  sun.OwnerTransform().SetEulerAngles({std::max(elevation, -30.0f), azimuth, 0});
  float strength = std::clamp(elevation / 12, 0.0f, 1.0f);
  float low = std::clamp(1 - elevation / 25, 0.0f, 1.0f);
  sun.color = engine::Color{1, 0.96f - 0.3f * low, 0.88f - 0.5f * low, 1};
  sun.intensity = 1.1f * strength;
}

namespace {

void SetGlow(std::string_view material, engine::Color glow) {
  ContentMaterials::Get(material)->SetColor(engine::Material::EMISSION_COLOR, glow);
}

}  // namespace

bool CityLighting::IsNight(float hours) {
  return Elevation(hours) < 4;
}

void CityLighting::Apply(float hours) {
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  engine::Light* sun = settings.Sun();
  if (!sun) {
    return;
  }
  PlaceSun(*sun, hours);
  bool night = IsNight(hours);
  float dusk = std::clamp(Elevation(hours) / 10, 0.0f, 1.0f);
  settings.fogColor = NIGHT_FOG + (DAY_FOG - NIGHT_FOG) * dusk;
  for (engine::Light* light : engine::FindComponents<engine::Light>(true)) {
    const std::string& name = light->Owner().Name();
    if (name.starts_with(LAMP_PREFIX) || name == CANOPY_LIGHT) {
      light->SetEnabled(night);
    }
  }
  for (int i = 0; i < static_cast<int>(palette::BUILDINGS.size()); ++i) {
    ContentMaterials::Building(i)->SetColor(engine::Material::EMISSION_COLOR,
                                            night ? WINDOW_GLOW : engine::Color::Black());
  }
  SetGlow("Shop", night ? WINDOW_GLOW : engine::Color::Black());
  SetGlow("Canopy", night ? LAMP_GLOW : engine::Color::Black());
  SetGlow("LampHead", night ? LAMP_GLOW : engine::Color{0.16f, 0.14f, 0.11f, 1});
  if (engine::SceneObject* pools = engine::Engine::Current().FindObject("LightPools")) {
    if (auto* renderer = pools->GetComponent<engine::MeshRenderer>()) {
      renderer->SetEnabled(night);
    }
  }
  SwitchHeadlights(night);
}

void CityLighting::SwitchHeadlights(bool on) {
  for (kits::CarController* car : engine::FindComponents<kits::CarController>()) {
    car->lowBeamHeadLightsOn = on && car->EngineRunning();
  }
}

}  // namespace content
