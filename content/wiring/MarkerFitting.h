// Sets target markers up in a scene: a screen overlay canvas with the CameraTargetManager and its
// label template ("TargetLabel": a title over a distance line), and markers on world objects.
#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/CameraTarget.h"
#include "game/interaction/CameraTargetManager.h"

namespace game {

class MarkerFitting {
 public:
  static constexpr std::string_view LABEL_TEMPLATE = "TargetLabel";

  static void RegisterTemplates();
  static CameraTargetManager& FitManager(engine::Scene& scene);
  // A marker on `object` with a localised title, built before the scene is live.
  static CameraTarget& FitMarker(engine::SceneObject& object, std::string_view titleId,
                                 bool showDistance = true);
};

}  // namespace game
