// The game's flow headless: the main menu opens, Play takes the city through the loading
// scene, which shows its progress on the way, and Quit ends the game.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MenuScenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

class SceneFlowTest : public ContentTest {};

TEST_F(SceneFlowTest, TheBuildListIsMenuCityThenLoading) {
  // Asserted rather than expected, because the lines below read names by the indices 0 to 2.
  ASSERT_EQ(engine::SceneManager::SceneCount(), 3);
  EXPECT_EQ(engine::SceneManager::SceneName(0), MAIN_MENU_SCENE);
  EXPECT_EQ(engine::SceneManager::SceneName(1), "City");
  EXPECT_EQ(engine::SceneManager::SceneName(2), LOADING_SCENE);
}

TEST_F(SceneFlowTest, PlayReachesTheCityThroughTheLoadingScene) {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  scenes.LoadScene(0);
  // The menu's first frame runs its start hooks before a player can tap anything.
  world.Step(2);
  // Proves the menu is the active scene first; otherwise the search for its button would fail with
  // a less telling message.
  ASSERT_EQ(scenes.ActiveSceneIndex(), 0);
  engine::SceneObject* play = world.engine.FindObject("PlayButton");
  ASSERT_TRUE(play);
  auto* label = play->transform.Find("Label")->Owner().GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "Play") << "the label is filled from the English table";
  ASSERT_TRUE(play->GetComponent<engine::Button>()->Click());

  bool sawLoading = false;
  // Both starting values fail the checks at the end: an empty string does not end in a percent
  // sign, and -1 is not above 0. A text or bar that was never found is therefore caught.
  std::string percent;
  float fill = -1;
  // Runs until the city is active, at most 60 frames, so a load that never finishes ends in failed
  // checks instead of a hang.
  for (int frame = 0; frame < 60 && scenes.ActiveSceneIndex() != 1; ++frame) {
    world.Step();
    // The texts are looked up again on each loading frame, since the objects exist only once that
    // scene is up. Each frame overwrites the last, so the values kept are those of the final
    // loading frame on which they were found.
    if (scenes.ActiveSceneIndex() == 2) {
      sawLoading = true;
      if (engine::SceneObject* text = world.engine.FindObject("ProgressText")) {
        percent = text->GetComponent<engine::Text>()->text;
      }
      if (engine::SceneObject* bar = world.engine.FindObject("Fill")) {
        fill = bar->GetComponent<engine::Image>()->FillAmount();
      }
    }
  }
  EXPECT_TRUE(sawLoading);
  EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
  EXPECT_TRUE(percent.ends_with("%")) << percent;
  EXPECT_NE(percent, "0%") << "the progress was shown on the way";
  EXPECT_GT(fill, 0);
  EXPECT_TRUE(world.engine.FindObject("GaragePlace_0"));
  EXPECT_FALSE(world.engine.FindObject("PlayButton")) << "the menu was replaced";
}

TEST_F(SceneFlowTest, QuitInTheMenuAsksTheGameToEnd) {
  // The request is static and would outlive one test's world. Clearing it here makes the later
  // false check speak for this menu alone, and clearing it again at the end keeps the click from
  // reaching later tests.
  engine::Application::ClearQuitRequest();
  engine::SceneManager::Current().LoadScene(0);
  world.Step(2);
  engine::SceneObject* quit = world.engine.FindObject("QuitButton");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->transform.Find("Label")->Owner().GetComponent<engine::Text>()->text, "Quit");
  EXPECT_FALSE(engine::Application::QuitRequested());
  ASSERT_TRUE(quit->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(engine::Application::QuitRequested());
  engine::Application::ClearQuitRequest();
}

}  // namespace
}  // namespace content::testing
