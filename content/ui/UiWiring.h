// The localised UI beside the game's own panels. Every scene that has it holds the text,
// texture and sound managers on its "Localization" object. The city gets the scene-wide popup
// on a canvas of its own that stays active over the HUDs; the main menu gets the language
// picker, whose choice relabels every localised text at once.
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "game/ui/UIPopup.h"

namespace content {

class UiWiring {
 public:
  static constexpr std::string_view NAME = "Ui";
  static constexpr int POPUP_CANVAS_ORDER = 500;

  static void WireCity(engine::Scene& scene, const CityLayout& layout);
  static void WireMainMenu(engine::Scene& scene, engine::SceneObject& canvas);

  // The localisation managers, added where missing.
  static void AddManagers(engine::Scene& scene);
  static game::UIPopup& AddPopup(engine::Scene& scene);
  static engine::Dropdown& AddLanguageDropDown(engine::SceneObject& canvas);
};

}  // namespace content
