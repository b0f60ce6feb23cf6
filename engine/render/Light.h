// A light source: directional (the sun: only its rotation counts, it shines along its
// forward), point (spreads from its position to `range`) or spot (a cone of `spotAngle`
// degrees along its forward). Colour times intensity is what reaches a lit surface; only
// enabled lights on active objects shine.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LightType { DIRECTIONAL, POINT, SPOT };

class Light final : public Component {
 public:
  CITYDRIVE_COMPONENT(Light)

  LightType type = LightType::DIRECTIONAL;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      // metres, point and spot
  float spotAngle = 30.0f;  // full cone angle, degrees

  Vector3 Direction() const;
  Vector3 Position() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
