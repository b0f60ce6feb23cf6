#include "engine/render/SkyColors.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

Vector3 Linear(Vector3 c) {
  return {c.x * c.x, c.y * c.y, c.z * c.z};
}

// Halfway to grey: light scattered about a street loses most of the sky's blue.
Vector3 Soften(Vector3 c) {
  float grey = (c.x + c.y + c.z) / 3;
  return Vector3::Lerp(c, {grey, grey, grey}, 0.6f);
}

float SmoothStep(float from, float to, float x) {
  float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

SkyColors SkyColors::Evaluate(Vector3 toSun, const Material& sky, float intensity) {
  Color tintColor = sky.GetColor("_SkyTint");
  Color groundColor = sky.GetColor("_GroundColor");
  float thickness = std::clamp(sky.GetFloat("_AtmosphereThickness"), 0.0f, 5.0f);
  float exposure = sky.GetFloat("_Exposure") / 1.3f;

  float height = toSun.y;
  float day = SmoothStep(-0.25f, 0.25f, height);
  Vector3 tint = Vector3{tintColor.r, tintColor.g, tintColor.b} * 2.0f;
  Vector3 night{0.01f, 0.015f, 0.05f};
  Vector3 zenith = Vector3::Lerp(night, Vector3::Scale(Vector3{0.22f, 0.45f, 0.9f}, tint), day);
  Vector3 haze = Vector3::Lerp({0.72f, 0.82f, 0.95f}, {0.95f, 0.95f, 0.95f},
                               std::clamp(thickness - 1, 0.0f, 1.0f));
  Vector3 horizon = Vector3::Lerp({0.03f, 0.04f, 0.09f}, Vector3::Scale(haze, tint), day);
  float sunset = (1 - std::abs(height) * 3) * std::clamp(thickness, 0.0f, 2.0f) * 0.6f;
  horizon = Vector3::Lerp(horizon, {1.0f, 0.45f, 0.2f}, std::clamp(sunset, 0.0f, 0.8f));
  Vector3 ground =
      Vector3{groundColor.r, groundColor.g, groundColor.b} * Mathf::Lerp(0.05f, 1, day);

  SkyColors out;
  out.zenith = zenith * exposure;
  out.horizon = horizon * exposure;
  out.ground = ground * exposure;
  // Most of the light reaching a wall comes from low in the sky: weigh the horizon in.
  out.ambientUp = Soften(Linear(Vector3::Lerp(out.horizon, out.zenith, 0.5f))) * intensity;
  out.ambientDown =
      Soften(Linear(Vector3::Lerp(out.ground, out.horizon, 0.5f))) * (0.5f * intensity);
  // A night sky still throws a little light: moon, stars and the city's own glow.
  const Vector3 nightGlow{0.012f, 0.016f, 0.028f};
  out.ambientUp = out.ambientUp + nightGlow * ((1 - day) * intensity);
  out.ambientDown = out.ambientDown + nightGlow * ((1 - day) * 0.5f * intensity);
  return out;
}

}  // namespace engine
