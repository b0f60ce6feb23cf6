// The parts of a car model that tuning changes, marked on a built model: its painted body and
// glass renderers, the four wheel mounts, the four doors, one plate event drawing both plates'
// texts, and (for the models the player or a computer drives) the tuning controller of the
// catalogue entry `carId`. Call while the model is being built, after its body parts.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace content {

class TuningFitting {
 public:
  // Renderers drawn with `paint` are the body; the "Cabin/Glass" renderer is the glass.
  static void FitParts(engine::SceneObject& root, const std::shared_ptr<engine::Material>& paint);
  static void FitController(engine::SceneObject& root, std::string_view carId);
};

}  // namespace content
