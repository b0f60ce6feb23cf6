/*
 * Copies the label template for each target and lists the copies, so that a stop request destroys
 * only labels made here.
 */
#include "game/interaction/CameraTargetManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/scene/Instantiate.h"

namespace game {

CameraTargetController* CameraTargetManager::ProjectTransform(engine::SceneObject& target) {
  // Checked before copying, because the controller fetched from the copy is used below without a
  // null check.
  if (!targetTemplate || !targetTemplate->GetComponent<CameraTargetController>()) {
    engine::Log::Error(engine::Format(
        "CameraTargetManager [{0}]: no label template with a CameraTargetController; {1} is not "
        "marked",
        Owner().Name(), target.Name()));
    return nullptr;
  }
  engine::SceneObject& label = engine::Instantiate(*targetTemplate, &Owner().transform);
  label.SetActive(true);
  auto* controller = label.GetComponent<CameraTargetController>();
  controller->target = &target;
  controller->keepOut = keepOut;
  activeTargets.emplace_back(controller);
  return controller;
}

bool CameraTargetManager::StopProjection(CameraTargetController* label) {
  auto it = std::find_if(activeTargets.begin(), activeTargets.end(),
                         [label](const auto& ref) { return ref.Get() == label; });
  // A null label would match a reference in the list that has gone empty, so null is ruled out
  // separately.
  const bool known = label != nullptr && it != activeTargets.end();
  if (known) {
    engine::Destroy(label->Owner());
  }
  // Runs even for an unknown label, so references whose label is already gone are dropped too.
  std::erase_if(activeTargets, [label](const auto& ref) { return !ref || ref.Get() == label; });
  return known;
}

}  // namespace game
