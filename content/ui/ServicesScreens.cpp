#include "content/ui/ServicesScreens.h"

#include "content/parts/UiParts.h"
#include "engine/services/GameServices.h"

namespace content {

engine::ServicesScreenPanel& ServicesScreens::WireMainMenu(engine::SceneObject& canvas) {
  engine::Button& achievements = AddButton(canvas, "AchievementsButton",
                                           Anchored({0.5f, 0.22f}, {320, 70}), ACHIEVEMENTS_TEXT);
  // Whichever services are current when tapped: the app installs its own after the menu exists.
  achievements.onClick.AddListener([] { engine::GameServices::Current()->ShowAchievements(); });
  // Made last, so the open panel lies over the rest of the menu.
  return engine::ServicesScreenPanel::CreateDefault(canvas.transform);
}

}  // namespace content
