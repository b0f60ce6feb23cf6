#include "content/scenes/CityLighting.h"

#include "engine/core/SceneObject.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/Sun.h"
#include "game/online/NetworkSun.h"

namespace content {
namespace {

constexpr float AZIMUTH = 330;  // the bearing the sun's arc leans towards
constexpr float TILT = 32;      // 90 minus the noon elevation

const engine::Color NIGHT_LIGHT{0.25f, 0.3f, 0.55f, 1};
const engine::Color DUSK_LIGHT{1, 0.55f, 0.3f, 1};
const engine::Color DAY_LIGHT{1, 0.96f, 0.88f, 1};
const engine::Color NIGHT_FOG{0.035f, 0.045f, 0.075f, 1};
const engine::Color DUSK_FOG{0.42f, 0.38f, 0.4f, 1};
const engine::Color DAY_FOG{0.7f, 0.76f, 0.84f, 1};
const engine::Color GLOW{0.8f, 0.74f, 0.6f, 1};

engine::Gradient Keys(std::vector<engine::GradientColorKey> keys) {
  return engine::Gradient(std::move(keys), {{1, 0}, {1, 1}});
}

}  // namespace

engine::Quaternion CityLighting::SunRotation(float hours) {
  // The cycle turns about the light's own x axis, downwards, from noon overhead (90).
  float turn = 90 - (hours - 12) * 15;
  return engine::Quaternion::Euler(0, AZIMUTH, 0) * engine::Quaternion::Euler(0, 0, TILT) *
         engine::Quaternion::Euler(turn, 0, 0);
}

game::Sun& CityLighting::AddSun(engine::SceneObject& object) {
  object.transform.SetRotation(SunRotation(DEFAULT_HOURS));
  auto& sun = object.AddComponent<game::Sun>();
  sun.nightDayColor = Keys({{NIGHT_LIGHT, 0}, {DUSK_LIGHT, 0.3f}, {DAY_LIGHT, 0.6f}});
  sun.minPoint = 0;  // no light from below the horizon
  sun.maxIntensity = 1.35f;
  sun.minIntensity = 0;
  sun.maxAmbient = 1;
  sun.minAmbient = 0.8f;
  sun.dayReflectionIntensity = 1;
  sun.nightReflectionIntensity = 0.3f;
  sun.nightDayFogColor = Keys({{NIGHT_FOG, 0.1f}, {DUSK_FOG, 0.3f}, {DAY_FOG, 0.55f}});
  // Denser at night, and still thin enough to read a street 150-200 m ahead.
  sun.fogDensityCurve = engine::AnimationCurve::Linear(0, 0.004f, 0.6f, 0.0025f);
  sun.fogScale = 1;
  sun.dayAtmosphereThickness = 1;
  sun.nightAtmosphereThickness = 1.3f;
  sun.dayDuration = DAY_SECONDS;
  sun.nightDuration = NIGHT_SECONDS;
  sun.emissionGradient = Keys({{GLOW, 0}, {GLOW, 0.28f}, {engine::Color::Black(), 0.35f}});
  sun.lightTreshold = 0.3f;

  auto& identity = object.AddComponent<engine::NetworkIdentity>();
  identity.SetSceneViewId(SUN_VIEW_ID);
  auto& shared = object.AddComponent<game::NetworkSun>();
  shared.type = game::ObjectType::LocalOnly;  // offline at load: active everywhere
  identity.AddObserved(shared);
  return sun;
}

bool CityLighting::SetTime(float hours) {
  game::Sun* sun = game::Sun::Find();
  if (!sun) {
    return false;
  }
  sun->OwnerTransform().SetRotation(SunRotation(hours));
  sun->Step(0);
  return true;
}

}  // namespace content
