// The localised UI of the content's scenes: the main menu's language picker relabels the menu,
// and the city has the scene-wide popup on a canvas that stays up.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/CityScene.h"
#include "content/scenes/MenuScenes.h"
#include "content/ui/UiWiring.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/ui/AudioLocalizationManager.h"
#include "game/ui/TextLocalizationManager.h"
#include "game/ui/TextureLocalizationManager.h"
#include "game/ui/UIPopup.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

// The language choice outlives a scene load, so the preference store is dropped before and after
// each test to keep one test's choice out of the next.
class UiWiringTest : public ContentTest {
 protected:
  void SetUp() override { engine::Prefs::SetCurrent(nullptr); }
  void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

  void Load(std::string_view scene) {
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(scene));
    world.Step(2);
  }
  std::string PlayLabel() {
    engine::SceneObject* play = world.engine.FindObject("PlayButton");
    // A missing button gives a text that matches no label, so the comparison fails readably
    // instead of following a null pointer.
    return play ? play->transform.Find("Label")->Owner().GetComponent<engine::Text>()->text
                : "<no button>";
  }
};

TEST_F(UiWiringTest, ChoosingALanguageInTheMenuRelabelsIt) {
  Load(MAIN_MENU_SCENE);
  engine::SceneObject* languages = world.engine.FindObject("Languages");
  ASSERT_TRUE(languages);
  auto* dropdown = languages->GetComponent<engine::Dropdown>();
  ASSERT_TRUE(dropdown);
  // The positions matter below: 0 is English, 1 German and 2 Spanish.
  ASSERT_EQ(dropdown->Options().size(), 3u);
  EXPECT_EQ(dropdown->captionText->text, "English");
  EXPECT_EQ(PlayLabel(), "Play");

  dropdown->Show();
  // The rows are read while the list is open, between Show() and Hide().
  ASSERT_EQ(dropdown->ListRows().size(), 3u) << "the list template makes one row per language";
  EXPECT_EQ(dropdown->ListRows()[1]->GetComponentInChildren<engine::Text>()->text, "Deutsch");
  dropdown->Hide();

  // No step follows SetValue(), so the labels must change within the call itself.
  dropdown->SetValue(1);
  EXPECT_EQ(PlayLabel(), "Spielen");
  dropdown->SetValue(2);
  EXPECT_EQ(PlayLabel(), "Jugar");
  // The choice is kept: the menu opened again comes up in it.
  Load(MAIN_MENU_SCENE);
  EXPECT_EQ(PlayLabel(), "Jugar");
  // The dropdown is looked up again because the scene has been reloaded since the first lookup.
  // Its value must agree with the labels, not fall back to 0.
  EXPECT_EQ(world.engine.FindObject("Languages")->GetComponent<engine::Dropdown>()->Value(), 2);
}

// Checks the three localisation managers on one object, then takes the popup through a whole
// showing.
TEST_F(UiWiringTest, TheCityHasEveryManagerAndAPopupThatShowsOverTheHuds) {
  Load(CityScene::NAME);
  engine::SceneObject* localization = world.engine.FindObject("Localization");
  ASSERT_TRUE(localization);
  EXPECT_TRUE(localization->GetComponent<game::TextLocalizationManager>());
  EXPECT_TRUE(localization->GetComponent<game::TextureLocalizationManager>());
  EXPECT_TRUE(localization->GetComponent<game::AudioLocalizationManager>());

  // ShowPopup() below is static and is given no popup, so an instance has to exist by now.
  ASSERT_TRUE(game::UIPopup::Instance());
  engine::SceneObject* canvas = world.engine.FindObject("PopupCanvas");
  ASSERT_TRUE(canvas);
  engine::SceneObject* panel = &canvas->transform.Find("Popup")->Owner();
  EXPECT_FALSE(panel->ActiveSelf()) << "hidden until something is shown";
  game::UIPopup::ShowPopup("Fuel", "The tank is full", false, 1, 0.1f);
  world.Step();
  // ActiveInHierarchy() also needs the canvas above the panel to be active, which ActiveSelf()
  // would not tell.
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(panel->transform.Find("Message")->Owner().GetComponent<engine::Text>()->text,
            "The tank is full");
  // 90 steps are 1.5 seconds at sixty a second; one second of showing with a 0.1 second fade at
  // both ends comes to 1.2.
  world.Step(90);
  EXPECT_FALSE(panel->ActiveSelf()) << "gone after its time";
}

}  // namespace
}  // namespace content::testing
