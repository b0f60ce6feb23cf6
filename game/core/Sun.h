// The city's sun: a directional light that turns about its own x axis through day and night.
// Each frame it derives, from its height h (0 night, 1 noon), the light, ambient, fog, reflections,
// the sky's atmosphere, the glow of the `EmitRenderer` materials and whether the street lights
// are on; it turns slower by day than by night.
// Missions and the car service freeze it at a rotation, and a client that is not the master
// follows the master's sun: freezes are counted, so users that overlap in any order each give
// back only their own. The latest live freeze shows; once the last ends, the cycle goes on from
// where it stood (or from where the other device left it) and the enabled state the first one
// found comes back. Every change of the shown rotation is followed by one step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace game {

class Sun final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Sun)

  // A freeze handed out by Freeze; 0 is none.
  using FreezeId = int;

  engine::Gradient nightDayColor;
  float minPoint = -0.2f;
  float maxIntensity = 3;
  float minIntensity = 0;
  float maxAmbient = 1;
  float minAmbient = 0;
  float minAmbientPoint = -0.2f;
  float dayReflectionIntensity = 1;
  float nightReflectionIntensity = 0;
  engine::Gradient nightDayFogColor;
  engine::AnimationCurve fogDensityCurve;
  float fogScale = 1;
  float dayAtmosphereThickness = 0.4f;
  float nightAtmosphereThickness = 0.87f;
  float dayDuration = 60;
  float nightDuration = 30;
  std::vector<std::shared_ptr<engine::Material>> emitMaterials;
  // Without keys it reads as black: nothing glows.
  engine::Gradient emissionGradient;
  float lightTreshold = 0.3f;
  engine::Event<bool> onLightsStateChanged;
  engine::Vector3 dayRotateSpeed;
  engine::Vector3 nightRotateSpeed;
  float skySpeed = 1;
  engine::Ref<engine::Light> mainLight;
  std::shared_ptr<engine::Material> skyMat;

  // The enabled sun of the loaded scenes; null when there is none.
  static Sun* Find();

  bool IsLightsEnabled() const { return lightsEnabled_; }
  // Sun height for the current rotation, 0 to 1.
  float Height() const;

  // The per-frame step, callable directly (the frozen sun is stepped by hand): applies the
  // lighting for the rotation, then turns the sun by `seconds` of the cycle (0: light only).
  void Step(float seconds);

  // Shows `rotation` and stops the cycle until released.
  FreezeId Freeze(engine::Quaternion rotation);
  // Gives back one freeze; an unknown or spent id does nothing.
  void Release(FreezeId id);
  int FreezeCount() const;

  // Another device drives the cycle: the sun stops turning by itself and stands at `rotation`
  // (below any local freeze) until StopFollowing, then turns on from there.
  void Follow(engine::Quaternion rotation);
  void StopFollowing();
  bool IsFollowing() const { return following_; }

  // Where the cycle stands, whatever a local freeze shows: what other devices are told.
  engine::Quaternion CycleRotation() const;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  struct FreezeEntry {
    FreezeId id;
    engine::Quaternion rotation;
  };

  void Prepare();
  // What the first frame does: the turning speeds, the glowing materials, the first lights
  // event. Also run by the first direct step of a sun that never had a frame.
  void Begin();
  void BeginHold();
  void EndHold();
  void ShowHeldRotation();
  float SpeedFactor() const;
  void ApplyLighting(float h, float d);
  void AnnounceLights(bool on);

  std::vector<FreezeEntry> freezes_;
  FreezeId nextFreeze_ = 1;
  bool following_ = false;
  bool held_ = false;
  bool enabledBeforeHold_ = true;
  engine::Quaternion cycleRotation_ = engine::Quaternion::Identity();
  bool prepared_ = false;
  bool collected_ = false;
  bool lightsEnabled_ = false;
  bool announced_ = false;
};

}  // namespace game
