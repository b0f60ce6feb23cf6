/*
 * Checks the step that turns the state of the game services into plain rows of title, detail,
 * state and a done flag, without any UI objects. The fixture signs in and puts achievements and
 * one leaderboard into different states, and the tests build the content for a requested screen
 * and compare the texts.
 */
#include "engine/services/ServicesScreenContent.h"

#include <gtest/gtest.h>

#include "engine/services/LocalGameServices.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class ServicesScreenContentTest : public ::testing::Test {
 protected:
  ServicesScreenContentTest() {
    ServicesCatalogue catalogue;
    // The fields are id, title, description and total steps; a total of 0 means that the
    // achievement is not counted in steps.
    catalogue.achievements = {{"wasted", "Wasted", "Drown once", 0},
                              {"bandit", "Bandit", "Three robberies", 3},
                              {"fan", "Fan", "Half way", 0},
                              {"macho", "Macho", "", 0}};
    catalogue.leaderboards = {{"mileage", "Mileage", ScoreOrder::HIGHER_IS_BETTER},
                              {"lap", "Best lap", ScoreOrder::LOWER_IS_BETTER}};
    services = std::make_unique<LocalGameServices>(std::filesystem::path(), catalogue);
    services->Authenticate(nullptr);
    world.Step();
    // Leaves one achievement unlocked, one at 2 of 3 steps, one at 42.4 percent and "macho"
    // untouched. Only "lap" gets a score, so "mileage" can show the empty state.
    services->UnlockAchievement("wasted");
    services->IncrementAchievement("bandit", 2);
    services->ReportProgress("fan", 42.4);
    services->ReportScore("lap", 61500);
  }

  testing::HeadlessWorld world;
  std::unique_ptr<LocalGameServices> services;
};

TEST_F(ServicesScreenContentTest, AchievementRowsShowEachState) {
  ServicesScreenContent content =
      ServicesScreenContent::Build(*services, {ServicesScreen::ACHIEVEMENTS, {}}, {});
  EXPECT_EQ(content.heading, "Achievements");
  ASSERT_EQ(content.rows.size(), 4u);
  struct Expected {
    const char* title;
    const char* state;
    bool done;
  };
  // A stepped achievement shows its count, while a plain one with partial progress shows a
  // percentage without decimals, so 42.4 reads 42%.
  const Expected expected[] = {{"Wasted", "Unlocked", true},
                               {"Bandit", "2 / 3", false},
                               {"Fan", "42%", false},
                               {"Macho", "Locked", false}};
  for (size_t i = 0; i < content.rows.size(); ++i) {
    EXPECT_EQ(content.rows[i].title, expected[i].title);
    EXPECT_EQ(content.rows[i].state, expected[i].state);
    EXPECT_EQ(content.rows[i].done, expected[i].done);
  }
  EXPECT_EQ(content.rows[0].detail, "Drown once");
}

TEST_F(ServicesScreenContentTest, LeaderboardRowsShowTheLocalBestWithTheGamesLabels) {
  ServicesScreenLabels labels;
  labels.leaderboardsHeading = "Tables";
  // The pattern pads to six digits, so 61500 becomes 061500.
  labels.bestScore = "{0:000000}";
  labels.noScore = "-";
  ServicesScreenContent all =
      ServicesScreenContent::Build(*services, {ServicesScreen::LEADERBOARDS, {}}, labels);
  EXPECT_EQ(all.heading, "Tables");
  ASSERT_EQ(all.rows.size(), 2u);
  EXPECT_EQ(all.rows[0].state, "-");
  EXPECT_FALSE(all.rows[0].done);
  EXPECT_EQ(all.rows[1].state, "061500");
  ServicesScreenContent one =
      ServicesScreenContent::Build(*services, {ServicesScreen::LEADERBOARD, "lap"}, labels);
  ASSERT_EQ(one.rows.size(), 1u);
  EXPECT_EQ(one.rows[0].title, "Best lap");
  // An unknown board id gives no rows rather than an error or the full list.
  EXPECT_TRUE(ServicesScreenContent::Build(*services, {ServicesScreen::LEADERBOARD, "none"}, labels)
                  .rows.empty());
}

}  // namespace
}  // namespace engine
