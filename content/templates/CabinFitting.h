// Fits the working parts of a drivable car's cabin and lamps: the horn button on the steering
// wheel, the radio with its synthesised playlist and its toggle, the hazard toggle and the needle
// gauges on the dashboard, and the lamp logic on the model's lamps (HeadLightL/R, TailLightL/R
// for braking, a reverse lamp beside each tail light, IndicatorF/R L/R) with their meshes made
// to glow. Expects the standard car tree (Cabin/SteeringWheel, the lamps under the root) and the
// seat's Horn; missing pieces are skipped. Call while the model is being built.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace game {

class CabinFitting {
 public:
  static constexpr float CABIN_THUMB_RADIUS = 0.25f;

  static void FitCabin(engine::SceneObject& root, int thumbLayer);
  static void FitLamps(engine::SceneObject& root);
  // The radio's tracks: short synthesised tunes, made once.
  static const std::vector<std::shared_ptr<engine::AudioClip>>& Playlist();
};

}  // namespace game
