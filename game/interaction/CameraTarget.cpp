/*
 * Gives a world object a label on the screen. Enabling asks the manager for a label controller and
 * disabling hands it back; new values reach the label through ApplyToLabel, which does nothing
 * while there is no controller.
 */
#include "game/interaction/CameraTarget.h"

#include "engine/core/Engine.h"

namespace game {

CameraTarget& CameraTarget::AddTarget(engine::SceneObject& object, std::string_view title,
                                      bool showDistance, bool localized) {
  auto& marker = object.AddComponent<CameraTarget>();
  marker.title = std::string(title);
  marker.displayDistance = showDistance;
  marker.localized = localized;
  // The label may already exist with the default values if the component was enabled on being
  // added.
  marker.ApplyToLabel();
  return marker;
}

void CameraTarget::SetTitle(std::string_view newTitle) {
  title = std::string(newTitle);
  ApplyToLabel();
}

std::string CameraTarget::DisplayTitle() const {
  // A key without a translation gives an empty text, not the key; the raw title shows only when
  // not localized or without a text manager.
  if (TextLocalizationManager* texts = localization.Get().Get(); localized && texts) {
    return texts->GetValue(title).value_or(std::string());
  }
  return title;
}

void CameraTarget::OnEnabled() {
  localization.Get() = engine::FindComponent<TextLocalizationManager>();
  manager = engine::FindComponent<CameraTargetManager>();
  if (!manager) {
    return;
  }
  controller = manager->ProjectTransform(Owner());
  if (controller) {
    controller->Owner().transform.SetLocalScale({scale, scale, 0});
  }
  ApplyToLabel();
}

void CameraTarget::OnDisabled() {
  if (controller && manager) {
    manager->StopProjection(controller.Get());
  }
  controller = nullptr;
}

void CameraTarget::ApplyToLabel() {
  if (!controller) {
    return;
  }
  controller->SetTitle(DisplayTitle());
  controller->DisplayDistance = displayDistance;
}

}  // namespace game
