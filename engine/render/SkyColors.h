// The procedural sky's colours for a sun position: zenith and horizon (display values, as the
// sky is drawn) and the linear light the sky and the ground throw back onto surfaces facing
// up and down. One evaluation feeds both the sky's pixels and the ambient light, so shade
// follows the sky through the day and into the night.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

struct SkyColors {
  Vector3 zenith;
  Vector3 horizon;
  Vector3 ground;
  Vector3 ambientUp;    // linear
  Vector3 ambientDown;  // linear

  // `toSun` is unit. `sky` is a procedural sky material (tint, ground colour, thickness,
  // exposure); `intensity` scales the ambient terms only.
  static SkyColors Evaluate(Vector3 toSun, const Material& sky, float intensity);
};

}  // namespace engine
