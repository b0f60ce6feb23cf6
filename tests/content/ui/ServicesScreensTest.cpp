// The main menu's Achievements button opens the game services' screen, which closes again (by
// its button or the back key) and speaks the player's language.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes/MenuScenes.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/GameServices.h"
#include "engine/services/ServicesScreenPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ILocalizationManager.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

// The current game services are global, so they are dropped before and after each test; a sign-in
// or reported progress from one test does not reach the next. The tests then call Current()
// without setting services of their own.
class ServicesScreensTest : public ContentTest {
 protected:
  void SetUp() override { engine::GameServices::SetCurrent(nullptr); }
  void TearDown() override { engine::GameServices::SetCurrent(nullptr); }
};

TEST_F(ServicesScreensTest, TheAchievementsButtonOpensTheScreenOverTheMenu) {
  engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(MAIN_MENU_SCENE));
  world.Step(2);
  auto* screen = world.engine.FindComponent<engine::ServicesScreenPanel>(true);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->IsOpen());
  engine::SceneObject* button = world.engine.FindObject("AchievementsButton");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->transform.Find("Label")->Owner().GetComponent<engine::Text>()->text,
            "Achievements");

  auto services = engine::GameServices::Current();
  // The callback's result is ignored; the sign-in is judged by IsAuthenticated() after two steps,
  // and progress is reported after that.
  services->Authenticate([](bool) {});
  world.Step(2);
  ASSERT_TRUE(services->IsAuthenticated());
  services->ReportProgress("first_drive", 100);
  ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
  world.Step();
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_FALSE(screen->Rows().empty()) << "the reported achievement is listed";
  // First way to close the screen: its own button, which needs one step to take effect here.
  ASSERT_TRUE(screen->closeButton);
  ASSERT_TRUE(screen->closeButton->Click());
  world.Step();
  EXPECT_FALSE(screen->IsOpen());

  // Opening a second time shows that closing by the button leaves the screen usable, and sets up
  // the second way to close it.
  ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
  world.Step();
  ASSERT_TRUE(screen->IsOpen());
  engine::InputSystem& input = engine::InputSystem::Current();
  // The key is held down during one step and released before the next ones, as a short press would
  // be.
  input.InjectKey(engine::KeyCode::ESCAPE, true);
  world.Step();
  input.InjectKey(engine::KeyCode::ESCAPE, false);
  world.Step(2);
  EXPECT_FALSE(screen->IsOpen()) << "the back key closes the screen";
}

// The screen speaks the player's language: its heading and states come from the text tables.
TEST_F(ServicesScreensTest, TheScreenSpeaksThePlayersLanguage) {
  // Goes in before the language is set, so that a choice saved through Prefs lands in memory and
  // not in the store used otherwise.
  engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
  // Set before the menu is loaded, so the scene comes up in German rather than being relabelled
  // afterwards.
  game::ILocalizationManager::SetUserLanguage(engine::Language::GERMAN);
  engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(MAIN_MENU_SCENE));
  world.Step(2);
  auto* screen = world.engine.FindComponent<engine::ServicesScreenPanel>(true);
  ASSERT_TRUE(screen && screen->heading);
  auto services = engine::GameServices::Current();
  services->Authenticate([](bool) {});
  world.Step(2);
  services->ReportProgress("first_drive", 100);
  ASSERT_TRUE(
      world.engine.FindObject("AchievementsButton")->GetComponent<engine::Button>()->Click());
  world.Step();
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->heading->text, "Erfolge");
  // Has to stop the test when there are no rows, because the next check reads the first one.
  ASSERT_FALSE(screen->Rows().empty());
  // The achievement was reported at 100, so its state must read as unlocked, in German.
  EXPECT_EQ(screen->Rows()[0]->transform.Find("State")->Owner().GetComponent<engine::Text>()->text,
            "Freigeschaltet");
  // The language goes back to English while the memory store is still current; the store is
  // dropped after that.
  game::ILocalizationManager::SetUserLanguage(engine::Language::ENGLISH);
  engine::Prefs::SetCurrent(nullptr);
}

}  // namespace
}  // namespace content::testing
