/*
 * Checks how the JSON catalogue of achievements and leaderboards is parsed. A bad entry costs only
 * itself and a log line, while text that is not an object, or a missing file, gives an empty
 * catalogue and a warning that names the source.
 */
#include "engine/services/ServicesCatalogue.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(ServicesCatalogueTest, ReadsAchievementsAndLeaderboards) {
  ServicesCatalogue c = ServicesCatalogue::FromJson(R"({
    "achievements": [
      {"id": "wasted", "title": "Wasted", "description": "Drown"},
      {"id": "bandit", "totalSteps": 3}
    ],
    "leaderboards": [
      {"id": "mileage", "title": "Mileage"},
      {"id": "lap", "order": "lower"}
    ]})",
                                                    "test");
  ASSERT_EQ(c.achievements.size(), 2u);
  EXPECT_EQ(c.achievements[0].title, "Wasted");
  EXPECT_EQ(c.achievements[0].description, "Drown");
  EXPECT_EQ(c.achievements[0].totalSteps, 0);
  // The entry has no title, so its id is shown instead.
  EXPECT_EQ(c.achievements[1].title, "bandit");
  EXPECT_EQ(c.FindAchievement("bandit")->totalSteps, 3);
  ASSERT_EQ(c.leaderboards.size(), 2u);
  // This board gives no order, and higher is the default.
  EXPECT_EQ(c.FindLeaderboard("mileage")->order, ScoreOrder::HIGHER_IS_BETTER);
  EXPECT_EQ(c.FindLeaderboard("lap")->order, ScoreOrder::LOWER_IS_BETTER);
  EXPECT_EQ(c.FindLeaderboard("none"), nullptr);
}

TEST(ServicesCatalogueTest, BadEntriesAreLoggedAndSkippedAndTheRestKept) {
  LogCapture log;
  ServicesCatalogue c = ServicesCatalogue::FromJson(R"({
    "achievements": [
      {"title": "no id"}, 7, {"id": ""}, {"id": "a", "totalSteps": -1},
      {"id": "b", "totalSteps": "three"}, {"id": "ok"}, {"id": "ok"}
    ],
    "leaderboards": [{"id": "sideways", "order": "up"}, {"id": "fine"}]})",
                                                    "GameServices.json");
  // Of seven entries only one survives: no id, not an object, an empty id, a negative step count
  // and a step count given as text are all dropped, and the second "ok" is refused in favour of
  // the first.
  ASSERT_EQ(c.achievements.size(), 1u);
  EXPECT_EQ(c.achievements[0].id, "ok");
  ASSERT_EQ(c.leaderboards.size(), 1u);
  EXPECT_EQ(c.leaderboards[0].id, "fine");
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "GameServices.json: achievements[0] has no text"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "\"a\" has a bad \"totalSteps\""));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "\"ok\" is declared twice"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "\"sideways\" has \"order\""));
}

TEST(ServicesCatalogueTest, MalformedOrMissingTextGivesAnEmptyCatalogueWithALogLine) {
  // The last two texts are valid JSON but not objects, so they are refused just like the empty and
  // the unclosed one.
  for (const char* text : {"", "{", "[1,2]", "null"}) {
    SCOPED_TRACE(text);
    // A fresh capture for each text makes each of them produce its own warning.
    LogCapture log;
    ServicesCatalogue c = ServicesCatalogue::FromJson(text, "broken.json");
    EXPECT_TRUE(c.achievements.empty());
    EXPECT_TRUE(c.leaderboards.empty());
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "broken.json: not a JSON object"));
  }
  LogCapture log;
  ServicesCatalogue c = ServicesCatalogue::FromFile("/nonexistent/GameServices.json");
  EXPECT_TRUE(c.achievements.empty());
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "/nonexistent/GameServices.json: missing"));
}

}  // namespace
}  // namespace engine
