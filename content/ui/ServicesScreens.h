// The game services' screens in the main menu: the achievements and leaderboards panel over the
// menu canvas, closed, and an Achievements button that asks the current services to show theirs.
#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/services/ServicesScreenPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace content {

class ServicesScreens {
 public:
  static constexpr std::string_view ACHIEVEMENTS_TEXT = "menu_achievements";

  static engine::ServicesScreenPanel& WireMainMenu(engine::SceneObject& canvas);
};

}  // namespace content
