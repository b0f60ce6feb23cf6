/*
 * Checks the default services screen from request to pixels. A Show call on the services raises
 * their screen request, the enabled panel hears it, opens and fills its list with one row per
 * entry, and the close button hides it again. The tests read the row texts and corners after a
 * stepped frame, and also check that the listeners come and go with the panel's enabled state.
 */
#include "engine/services/ServicesScreenPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

// A canvas with the default services screen and signed-in services holding some progress.
class ServicesScreenPanelTest : public ::testing::Test {
 protected:
  ServicesScreenPanelTest() {
    ServicesCatalogue catalogue;
    catalogue.achievements = {{"wasted", "Wasted", "Drown once", 0},
                              {"bandit", "Bandit", "Three robberies", 3}};
    catalogue.leaderboards = {{"mileage", "Mileage", ScoreOrder::HIGHER_IS_BETTER},
                              {"lap", "Best lap", ScoreOrder::LOWER_IS_BETTER}};
    services = std::make_shared<LocalGameServices>(std::filesystem::path(), catalogue);
    // The services are made current before the screen is created, so that the panel listens to
    // these and not to others.
    GameServices::SetCurrent(services);
    services->Authenticate(nullptr);
    ui.Step();
    services->UnlockAchievement("wasted");
    services->IncrementAchievement("bandit", 1);
    services->ReportScore("lap", 61500);
    screen = &ServicesScreenPanel::CreateDefault(ui.canvasObject.transform);
    ui.Step();
  }
  ~ServicesScreenPanelTest() override { GameServices::SetCurrent(nullptr); }

  // The texts of a row: title, detail, state.
  static std::vector<std::string> TextsOf(const SceneObject& row) {
    std::vector<std::string> out;
    for (Text* t : row.GetComponentsInChildren<Text>()) {
      out.push_back(t->text);
    }
    return out;
  }
  Vector2 CentreOf(Component& c) {
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the rectangle.
    auto corners = c.Owner().GetComponent<RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  testing::UiWorld ui;
  std::shared_ptr<LocalGameServices> services;
  ServicesScreenPanel* screen = nullptr;
};

TEST_F(ServicesScreenPanelTest, ShowAchievementsOpensTheScreenWithARowPerAchievement) {
  EXPECT_FALSE(screen->IsOpen());
  services->ShowAchievements();
  ui.Step();
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->heading->text, "Achievements");
  std::vector<SceneObject*> rows = screen->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextsOf(*rows[0]), (std::vector<std::string>{"Wasted", "Drown once", "Unlocked"}));
  EXPECT_EQ(TextsOf(*rows[1]), (std::vector<std::string>{"Bandit", "Three robberies", "1 / 3"}));
  // Rows stack top down inside the list.
  auto first = rows[0]->GetComponent<RectTransform>()->WorldCorners();
  auto second = rows[1]->GetComponent<RectTransform>()->WorldCorners();
  // Screen y grows upwards, so the first row has the larger value.
  EXPECT_GT(first[0].y, second[0].y);
  auto list = screen->rowList->WorldCorners();
  // Corner 1 is at the top, so the first row must not stick out above the list; the small margin
  // allows for rounding.
  EXPECT_LE(first[1].y, list[1].y + 0.01f);
}

TEST_F(ServicesScreenPanelTest, LeaderboardsReplaceTheRowsAndTheCloseButtonHidesTheScreen) {
  // Both requests come within one frame, so the second has to replace rows that were made only a
  // moment before.
  services->ShowAchievements();
  services->ShowLeaderboards();
  ui.Step();
  EXPECT_EQ(screen->heading->text, "Leaderboards");
  std::vector<SceneObject*> rows = screen->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextsOf(*rows[0]).back(), "No score yet");
  EXPECT_EQ(TextsOf(*rows[1]).back(), "Best: 61500");
  // Only the current rows are left once the frame ends.
  EXPECT_EQ(screen->rowList->Owner().transform.ChildCount(), 2);

  // A tap on a row is not a tap on the close button and must leave the screen open.
  ui.Tap(CentreOf(*rows[0]->GetComponent<RectTransform>()));
  EXPECT_TRUE(screen->IsOpen());
  ui.Tap(CentreOf(*screen->closeButton));
  EXPECT_FALSE(screen->IsOpen());
}

TEST_F(ServicesScreenPanelTest, OneLeaderboardShowsThatBoard) {
  services->ShowLeaderboard("lap");
  ui.Step();
  ASSERT_EQ(screen->Rows().size(), 1u);
  EXPECT_EQ(TextsOf(*screen->Rows()[0]).front(), "Best lap");
}

TEST_F(ServicesScreenPanelTest, ADisabledPanelDoesNotListenAndReEnablingListensOnce) {
  screen->SetEnabled(false);
  LogCapture log;
  services->ShowAchievements();
  // With the panel disabled no one answers the request, so the services log that there is no
  // screen.
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_TRUE(log.Contains("no achievements or leaderboards screen"));
  screen->SetEnabled(true);
  screen->SetEnabled(false);
  screen->SetEnabled(true);
  // Each enabling must be matched by a removal on disabling; a count of 2 would mean that one
  // request or one tap is handled twice.
  EXPECT_EQ(services->onScreenRequested.RuntimeListenerCount(), 1);
  EXPECT_EQ(screen->closeButton->onClick.RuntimeListenerCount(), 1);
  services->ShowAchievements();
  // No frame is stepped in between: the panel opens within the Show call itself.
  EXPECT_TRUE(screen->IsOpen());
}

TEST_F(ServicesScreenPanelTest, ManyRowsShrinkToFitTheList) {
  for (int i = 0; i < 30; ++i) {
    // Reporting to a board that the catalogue does not declare adds it, so the 2 declared boards
    // and these 30 give 32 rows.
    services->ReportScore("board" + std::to_string(i), i);
  }
  services->ShowLeaderboards();
  ui.Step();
  std::vector<SceneObject*> rows = screen->Rows();
  ASSERT_EQ(rows.size(), 32u);
  auto list = screen->rowList->WorldCorners();
  auto last = rows.back()->GetComponent<RectTransform>()->WorldCorners();
  // The bottom of the last row must stay above the bottom of the list, which holds only if the
  // rows shrink.
  EXPECT_GE(last[0].y, list[0].y - 0.01f);
}

}  // namespace
}  // namespace engine
