#include "content/ui/ServicesScreens.h"

#include "content/parts/UiParts.h"
#include "engine/core/Engine.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Button.h"
#include "game/core/BackButton.h"
#include "game/ui/TextLocalizationManager.h"

namespace content {

engine::ServicesScreenPanel& ServicesScreens::WireMainMenu(engine::SceneObject& canvas) {
  engine::Button& achievements = AddButton(canvas, "AchievementsButton",
                                           Anchored({0.5f, 0.22f}, {320, 70}), ACHIEVEMENTS_TEXT);
  // Whichever services are current when tapped: the app installs its own after the menu exists.
  achievements.onClick.AddListener([] { engine::GameServices::Current()->ShowAchievements(); });
  // Made last, so the open panel lies over the rest of the menu.
  engine::ServicesScreenPanel& panel = engine::ServicesScreenPanel::CreateDefault(canvas.transform);
  // The back key (Escape) closes the open screen as its close button does.
  if (panel.closeButton) {
    panel.closeButton->Owner().AddComponent<game::BackButton>();
  }
  // In the player's language, from the game's text tables.
  panel.lookup = [](std::string_view id) {
    const auto* texts = engine::FindComponent<game::TextLocalizationManager>();
    std::optional<std::string> found = texts ? texts->GetRawValue(id) : std::nullopt;
    return found.value_or(std::string());
  };
  return panel;
}

}  // namespace content
