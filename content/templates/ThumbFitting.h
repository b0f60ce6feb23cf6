// Sets the interaction up in a scene and on car models: the round button and toggle controls
// (templates "ThumbButton" and "ThumbToggle", so car templates can name them), the interaction
// canvas over the screen, the scanners, and a button thumb on each openable part of a car (its
// doors, hood, trunk and fuel lid) that works that part.
#pragma once

#include <string_view>

#include "content/ui/HudIcons.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "game/interaction/CarPartType.h"
#include "game/interaction/InteractiveCanvas.h"
#include "game/interaction/PlayerBehaviour.h"

namespace game {

class ThumbFitting {
 public:
  static constexpr std::string_view BUTTON_TEMPLATE = "ThumbButton";
  static constexpr std::string_view TOGGLE_TEMPLATE = "ThumbToggle";
  static constexpr float CONTROL_SIZE = 72;
  static constexpr int CANVAS_SORTING_ORDER = 5;
  // The trigger sphere of a car part's thumb, metres.
  static constexpr float PART_THUMB_RADIUS = 0.5f;
  // A part's thumb sits this share of the panel's height above its middle.
  static constexpr float HANDLE_HEIGHT = 0.3f;
  // The walker's scan reaches the car beside them; the near car is within half of it.
  static constexpr float WALKER_SCAN_RADIUS = 3;
  // The seated driver's scan, from the car camera, reaches into the cabin.
  static constexpr float CABIN_SCAN_RADIUS = 7;

  // Registers the two control templates (again harmless).
  static void RegisterTemplates();
  // A screen overlay canvas with the InteractiveCanvas and its container; controls start nearly
  // invisible and come up when the walking HUD appears (GlobalEventsBehaviour's
  // SetInteractiveUIVisible on its enabling).
  static InteractiveCanvas& FitCanvas(engine::Scene& scene);
  // A scanner on `object` with the given radius and car layers.
  static PlayerBehaviour& FitScanner(engine::SceneObject& object, float radius,
                                     engine::LayerMask carLayer);
  // A button thumb on every openable part pivot of a car model (see CarBodyFitting), on
  // `thumbLayer`. Call while the model is being built.
  static void FitCarThumbs(engine::SceneObject& root, int thumbLayer);
  // The colour of a part's control, so doors, hood, trunk and lid read apart.
  static engine::Color PartColor(std::string_view pivot);
  // The symbol on a car part's control.
  static content::HudIcon PartIcon(CarPartType type);
};

}  // namespace game
