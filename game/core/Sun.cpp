/*
 * Turns the light through the cycle and derives the scene's lighting from its height. Step does
 * both: the frame hook passes the elapsed time, while freezing and following pass 0 to relight a
 * rotation just set. Step also runs the one-time setups, Prepare and Begin, if they have not run
 * yet. A hold disables the component and keeps the cycle's own place in cycleRotation_, apart from
 * the rotation shown; it ends when no freeze is left and nothing is followed.
 */
#include "game/core/Sun.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "game/core/EmitRenderer.h"

namespace game {
namespace {

constexpr float SLOW_KEY_FACTOR = 0.2f;
constexpr float FAST_KEY_FACTOR = 5;
constexpr std::string_view ATMOSPHERE_THICKNESS = "_AtmosphereThickness";

// (value - from) / (1 - from), clamped; a `from` of 1 or more is a step at `from`.
float Rise(float value, float from) {
  // Negated so that a NaN lands here too, and a `from` of 1 never reaches the division by zero.
  if (!(from < 1)) {
    return value >= from ? 1.0f : 0.0f;
  }
  // With `from` -0.2, a value of 0.4 gives 0.6 / 1.2 = 0.5.
  return std::clamp((value - from) / (1 - from), 0.0f, 1.0f);
}

// Degrees per second for half a turn in `seconds`; no turning for a duration that is not a
// positive number.
engine::Vector3 HalfTurnSpeed(float seconds, const char* name) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    engine::Log::Warning(std::string("Sun: ") + name + " must be a positive number of seconds; " +
                         "the sun stands still in that phase");
    return {};
  }
  // 60 seconds gives -3 degrees per second, 30 seconds gives -6.
  return {-180 / seconds, 0, 0};
}

}  // namespace

Sun* Sun::Find() {
  return engine::FindComponent<Sun>();
}

void Sun::OnCreated() {
  Prepare();
}

void Sun::OnStart() {
  Begin();
}

void Sun::Prepare() {
  if (prepared_) {
    return;
  }
  prepared_ = true;
  mainLight = engine::Ref<engine::Light>(Owner().GetComponent<engine::Light>());
  skyMat = engine::RenderSettings::Current().skybox;
  if (!mainLight) {
    engine::Log::Warning("Sun: no light on " + Owner().Name() + "; only the cycle turns");
  }
  cycleRotation_ = OwnerTransform().Rotation();
}

void Sun::Begin() {
  if (collected_) {
    return;
  }
  // Set before the event below, so a listener that calls Step does not collect the materials
  // twice.
  collected_ = true;
  dayRotateSpeed = HalfTurnSpeed(dayDuration, "dayDuration");
  nightRotateSpeed = HalfTurnSpeed(nightDuration, "nightDuration");
  int missing = 0;
  for (EmitRenderer* emit : engine::FindComponents<EmitRenderer>()) {
    if (std::shared_ptr<engine::Material> material = emit->Material()) {
      emitMaterials.push_back(std::move(material));
    } else {
      ++missing;
    }
  }
  if (missing > 0) {
    engine::Log::Warning("Sun: " + std::to_string(missing) +
                         " glowing renderer(s) have no material at their index; skipped");
  }
  lightsEnabled_ = false;
  announced_ = true;
  onLightsStateChanged.Invoke(false);
}

void Sun::OnFrame() {
  Step(engine::Time::DeltaTime());
}

float Sun::Height() const {
  engine::Vector3 forward = OwnerTransform().Rotation() * engine::Vector3::Forward();
  return Rise(-forward.y, minAmbientPoint);
}

float Sun::SpeedFactor() const {
  // Typing a chat line or a nickname holds these keys for moments.
  if (engine::Input::IsKeyboardVisible()) {
    return skySpeed;
  }
  bool slow = engine::Input::GetKey(engine::KeyCode::Q);
  bool fast = engine::Input::GetKey(engine::KeyCode::E);
  // Both keys together cancel out and leave skySpeed as it is.
  if (slow && !fast) {
    return skySpeed * SLOW_KEY_FACTOR;
  }
  if (fast && !slow) {
    return skySpeed * FAST_KEY_FACTOR;
  }
  return skySpeed;
}

void Sun::Step(float seconds) {
  Prepare();
  Begin();
  engine::Vector3 forward = OwnerTransform().Rotation() * engine::Vector3::Forward();
  float d = -forward.y;
  float h = Rise(d, minAmbientPoint);
  // Lighting, glow and the lights event all use the height from before this step's turn, so they
  // agree with each other.
  ApplyLighting(h, d);
  if (seconds > 0) {
    // Night speed starts where h reaches 0, at minAmbientPoint, not at the horizon: with -0.2 the
    // sun is then about 11.5 degrees below it.
    engine::Vector3 speed = (h > 0 ? dayRotateSpeed : nightRotateSpeed) * (SpeedFactor() * seconds);
    OwnerTransform().SetRotation(OwnerTransform().Rotation() * engine::Quaternion::Euler(speed));
    // Stepping a held sun by a positive time turns only what is shown; the saved place of the
    // cycle must not move with it.
    if (!held_) {
      cycleRotation_ = OwnerTransform().Rotation();
    }
  }
  engine::Color glow =
      emissionGradient.ColorKeys().empty() ? engine::Color::Black() : emissionGradient.Evaluate(h);
  for (const std::shared_ptr<engine::Material>& material : emitMaterials) {
    // Unchanged by day and by night: a write would only make the renderer look again.
    if (material && material->GetColor(engine::Material::EMISSION_COLOR) != glow) {
      material->SetColor(engine::Material::EMISSION_COLOR, glow);
    }
  }
  // With the defaults 0.3 and -0.2, the lights are on while d is below 0.16, so they come on
  // before the sun has set.
  AnnounceLights(h < lightTreshold);
}

void Sun::ApplyLighting(float h, float d) {
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  engine::Color color = nightDayColor.Evaluate(h);
  if (engine::Light* light = mainLight.Get()) {
    // The direct light rises from minPoint, the ambient from minAmbientPoint, so the two can start
    // at different heights.
    light->intensity = minIntensity + (maxIntensity - minIntensity) * Rise(d, minPoint);
    light->color = color;
  }
  settings.ambientIntensity = minAmbient + (maxAmbient - minAmbient) * h;
  settings.ambientColor = color;
  settings.fogColor = nightDayFogColor.Evaluate(h);
  settings.fogDensity = std::max(0.0f, fogDensityCurve.Evaluate(h) * fogScale);
  settings.reflectionIntensity =
      nightReflectionIntensity + (dayReflectionIntensity - nightReflectionIntensity) * h;
  float thickness =
      nightAtmosphereThickness + (dayAtmosphereThickness - nightAtmosphereThickness) * h;
  if (skyMat && skyMat->GetFloat(ATMOSPHERE_THICKNESS) != thickness) {
    skyMat->SetFloat(ATMOSPHERE_THICKNESS, thickness);
  }
}

void Sun::AnnounceLights(bool on) {
  if (announced_ && on == lightsEnabled_) {
    return;
  }
  // Stored before the event, so a listener that reads IsLightsEnabled sees the new state.
  announced_ = true;
  lightsEnabled_ = on;
  onLightsStateChanged.Invoke(on);
}

int Sun::FreezeCount() const {
  return static_cast<int>(freezes_.size()) + (following_ ? 1 : 0);
}

// Only the first holder saves the enabled state; a later one would save the false that the hold
// itself has set.
void Sun::BeginHold() {
  if (held_) {
    return;
  }
  // Must come before the rotation changes: run later, from Step, it would save the frozen rotation
  // as the cycle's place.
  Prepare();
  held_ = true;
  cycleRotation_ = OwnerTransform().Rotation();
  enabledBeforeHold_ = Enabled();
  SetEnabled(false);
}

void Sun::EndHold() {
  if (!held_ || FreezeCount() > 0) {
    return;
  }
  held_ = false;
  SetEnabled(enabledBeforeHold_);
}

void Sun::ShowHeldRotation() {
  // With freezes A then B, releasing A leaves B shown; releasing B as well brings back
  // cycleRotation_.
  OwnerTransform().SetRotation(freezes_.empty() ? cycleRotation_ : freezes_.back().rotation);
  Step(0);
}

Sun::FreezeId Sun::Freeze(engine::Quaternion rotation) {
  BeginHold();
  FreezeId id = nextFreeze_++;
  freezes_.push_back({id, rotation});
  ShowHeldRotation();
  return id;
}

void Sun::Release(FreezeId id) {
  auto found = std::find_if(freezes_.begin(), freezes_.end(),
                            [id](const FreezeEntry& f) { return f.id == id; });
  if (found == freezes_.end()) {
    return;
  }
  freezes_.erase(found);
  // The cycle's rotation is put back before the hold ends, or the sun would turn on from the
  // frozen one.
  ShowHeldRotation();
  EndHold();
}

void Sun::Follow(engine::Quaternion rotation) {
  BeginHold();
  following_ = true;
  // Replaced even under a local freeze, so the cycle later goes on from the last followed
  // rotation.
  cycleRotation_ = rotation;
  ShowHeldRotation();
}

void Sun::StopFollowing() {
  if (!following_) {
    return;
  }
  following_ = false;
  EndHold();
}

engine::Quaternion Sun::CycleRotation() const {
  return held_ ? cycleRotation_ : OwnerTransform().Rotation();
}

}  // namespace game
