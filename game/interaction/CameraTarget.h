// A marker on a world object: while the object is active and a CameraTargetManager exists, a
// label shows its title (translated when `localized` and a text manager exists) and its
// distance. The values are the marker's own; the label gets them whenever it is made, so a
// marker set up before its label exists (or without a manager) loses nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CameraTargetController.h"
#include "game/interaction/CameraTargetManager.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

class CameraTarget final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CameraTarget)

  bool localized = true;
  // The label text, or its localisation key when `localized`.
  std::string title;
  bool displayDistance = true;
  float scale = 1;
  engine::Ref<CameraTargetController> controller;
  engine::Ref<CameraTargetManager> manager;
  // The scene's text manager, found when any marker is enabled (kept process-wide).
  static inline ProcessWide<engine::Ref<TextLocalizationManager>> localization;

  // Adds a marker to `object` with these values; the label (when there is one) shows them.
  static CameraTarget& AddTarget(engine::SceneObject& object, std::string_view title,
                                 bool showDistance, bool localized);
  // Changes the title (a key when `localized`) and shows it on the label if there is one.
  void SetTitle(std::string_view newTitle);
  // The text the label shows for the current values.
  std::string DisplayTitle() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ApplyToLabel();
};

}  // namespace game
