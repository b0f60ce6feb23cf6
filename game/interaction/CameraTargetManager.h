// The one maker of target labels in a scene's UI: each label is a copy of the label template
// under the manager, following one target, and lives until its projection is stopped.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/CameraTargetController.h"

namespace game {

class CameraTargetManager final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CameraTargetManager)

  // A label: a CameraTargetController on the template's root.
  engine::Ref<engine::SceneObject> targetTemplate;
  std::vector<engine::Ref<CameraTargetController>> activeTargets;
  // The HUD controls every label keeps off.
  KeepOutAreas keepOut;

  // A new label following `target`; null (logged) without a usable template.
  CameraTargetController* ProjectTransform(engine::SceneObject& target);
  // Destroys the label when it is one of this manager's; returns whether it was.
  bool StopProjection(CameraTargetController* label);
};

}  // namespace game
