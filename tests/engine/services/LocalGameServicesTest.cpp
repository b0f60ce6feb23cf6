/*
 * Tests game services kept in a local SQLite file: sign-in, achievements, leaderboards, the user
 * picture and requests for screens. Sign-in finishes only when the world steps, and reports made
 * before that are dropped, so most tests start from a helper that signs in and steps once. A
 * restart is played by destroying the services and opening new ones on the same file. Other tests
 * open the file twice at once, or damage it first, to check that the stored state holds up.
 */
#include "engine/services/LocalGameServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/services/TempDirectory.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// The last number of an achievement is its step goal: "bandit" needs 3, and "wasted" has none. The
// two boards rank in opposite directions, so both orders get tested.
ServicesCatalogue TestCatalogue() {
  ServicesCatalogue catalogue;
  catalogue.achievements = {{"wasted", "Wasted", "Drown once", 0},
                            {"bandit", "Bandit", "Three robberies", 3}};
  catalogue.leaderboards = {{"mileage", "Total mileage", ScoreOrder::HIGHER_IS_BETTER},
                            {"best_lap", "Best lap", ScoreOrder::LOWER_IS_BETTER}};
  return catalogue;
}

// A copy, so it outlives the list it was found in.
template <class State>
std::optional<State> Find(const std::vector<State>& list, const std::string& id) {
  // Ids are compared exactly. An empty result means the id is not listed, which is different from
  // being listed with no progress.
  for (const State& s : list) {
    if (s.id == id) {
      return s;
    }
  }
  return std::nullopt;
}

// A world with services on a file, signed in, and a way to "restart" onto the same file.
class LocalGameServicesTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.Path() / "prefs.sqlite"; }
  // Leaves the user signed out; tests about sign-in itself start from here.
  std::unique_ptr<LocalGameServices> Open(const std::filesystem::path& file) {
    return std::make_unique<LocalGameServices>(file, TestCatalogue());
  }
  std::unique_ptr<LocalGameServices> OpenSignedIn(const std::filesystem::path& file) {
    auto services = Open(file);
    // Passes no callback. The result is read from IsAuthenticated after the step, because the
    // sign-in is not complete when this call returns.
    services->Authenticate(nullptr);
    world.Step();
    EXPECT_TRUE(services->IsAuthenticated());
    return services;
  }

  // Locals of a test body are destroyed before these members, so services held there end before
  // the world and the folder do.
  testing::TempDirectory dir;
  testing::HeadlessWorld world;
};

TEST_F(LocalGameServicesTest, SignInCompletesOnALaterFrameWithSuccessAndAnId) {
  auto services = Open(File());
  // A list rather than a flag, so a callback that ran twice would show.
  std::vector<bool> results;
  services->Authenticate([&](bool ok) {
    results.push_back(ok);
    // The state is already signed in when the callback runs.
    EXPECT_TRUE(services->IsAuthenticated());
  });
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(services->IsAuthenticated());
  EXPECT_EQ(services->LocalUserId(), "");
  world.Step();
  EXPECT_EQ(results, std::vector<bool>{true});
  std::string id = services->LocalUserId();
  EXPECT_EQ(id.size(), 32u);
  // Together with the length this means 32 lowercase hexadecimal digits.
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Further frames must not run the callback again.
  world.Step(3);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(LocalGameServicesTest, RefusedSignInReportsFailureAndLeavesTheUserSignedOut) {
  auto services = Open(File());
  services->SetRefuseSignIn(true);
  // Starts empty, which tells "never called" apart from "called with false".
  std::optional<bool> result;
  services->Authenticate([&](bool ok) { result = ok; });
  world.Step();
  EXPECT_EQ(result, std::optional<bool>(false));
  EXPECT_FALSE(services->IsAuthenticated());
  EXPECT_EQ(services->LocalUserId(), "");
}

TEST_F(LocalGameServicesTest, TheIdIsStablePerInstallationAndEmptyAfterSignOut) {
  // The temporary services are destroyed at the end of this statement, so the next line opens the
  // file anew and has to find the id in it.
  std::string first = OpenSignedIn(File())->LocalUserId();
  auto again = OpenSignedIn(File());
  EXPECT_EQ(again->LocalUserId(), first);
  // The id belongs to the file: another file gives another id.
  EXPECT_NE(OpenSignedIn(dir.Path() / "other.sqlite")->LocalUserId(), first);
  again->SignOut();
  EXPECT_FALSE(again->IsAuthenticated());
  EXPECT_EQ(again->LocalUserId(), "");
}

TEST_F(LocalGameServicesTest, ACallbackOfServicesDestroyedBeforeTheFrameIsNotRun) {
  bool ran = false;
  // The services are destroyed at the end of this statement, while their sign-in is still waiting
  // for a frame. The step below must then not call back on their behalf.
  Open(File())->Authenticate([&](bool) { ran = true; });
  world.Step();
  EXPECT_FALSE(ran);
}

TEST_F(LocalGameServicesTest, UnlockAndIncrementSurviveARestart) {
  {
    // The block closes this session, so the checks after it can only see what reached the file.
    auto services = OpenSignedIn(File());
    services->UnlockAchievement("wasted");
    services->IncrementAchievement("bandit", 1);
    services->IncrementAchievement("bandit", 1);
    services->ReportScore("mileage", 1234);
  }
  auto services = OpenSignedIn(File());
  std::vector<AchievementState> achievements = services->Achievements();
  ASSERT_TRUE(Find(achievements, "wasted"));
  EXPECT_TRUE(Find(achievements, "wasted")->unlocked);
  std::optional<AchievementState> bandit = Find(achievements, "bandit");
  ASSERT_TRUE(bandit);
  // 1 + 1 steps, one short of the goal of 3.
  EXPECT_EQ(bandit->steps, 2);
  EXPECT_EQ(bandit->totalSteps, 3);
  EXPECT_FALSE(bandit->unlocked);
  // Adds to the 2 steps read back from the file. A count that restarted at zero would stand at 1
  // and leave the achievement locked.
  services->IncrementAchievement("bandit", 1);
  EXPECT_TRUE(Find(services->Achievements(), "bandit")->unlocked);
  std::optional<LeaderboardState> mileage = Find(services->Leaderboards(), "mileage");
  ASSERT_TRUE(mileage);
  EXPECT_TRUE(mileage->hasScore);
  EXPECT_EQ(mileage->bestScore, 1234);
}

TEST_F(LocalGameServicesTest, IncrementsCountTowardTheGoalAndStopThere) {
  // A maxSteps of 0 means the call brings no goal of its own, so the declared one applies if there
  // is one.
  struct Case {
    const char* id;
    int maxSteps;
    std::vector<int> increments;
    int steps;
    bool unlocked;
  };
  // In the second row 2 + 5 = 7 is stored as 3, and in the last 4 + 4 = 8 is stored as 5. Reaching
  // the goal also unlocks.
  const Case cases[] = {
      {"bandit", 0, {1, 1}, 2, false},      // declared goal of 3
      {"bandit", 0, {2, 5}, 3, true},       // capped at the goal
      {"bandit", 2, {1, 1}, 2, true},       // the call's goal wins over the declared one
      {"undeclared", 0, {4, 4}, 8, false},  // no goal known: steps only count
      {"undeclared", 5, {4, 4}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " goal " + std::to_string(c.maxSteps));
    // Opened anew for each row, since the expected counts assume that every row starts from zero.
    auto services = OpenSignedIn(std::filesystem::path());
    for (int steps : c.increments) {
      services->IncrementAchievement(c.id, steps, c.maxSteps);
    }
    std::optional<AchievementState> state = Find(services->Achievements(), c.id);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->steps, c.steps);
    EXPECT_EQ(state->unlocked, c.unlocked);
  }
}

TEST_F(LocalGameServicesTest, BadIncrementsAreLoggedAndChangeNothing) {
  auto services = OpenSignedIn(std::filesystem::path());
  LogCapture log;
  // Zero steps, negative steps and a negative goal are each turned down; the last has a valid step
  // of 1, which must not be counted either.
  services->IncrementAchievement("bandit", 0);
  services->IncrementAchievement("bandit", -2);
  services->IncrementAchievement("bandit", 1, -1);
  EXPECT_EQ(Find(services->Achievements(), "bandit")->steps, 0);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "IncrementAchievement of \"bandit\""));
}

TEST_F(LocalGameServicesTest, ProgressNeverGoesBackAndAHundredPercentUnlocks) {
  auto services = OpenSignedIn(std::filesystem::path());
  services->ReportProgress("wasted", 40);
  // A lower report after a higher one is ignored, so 40 stays.
  services->ReportProgress("wasted", 10);
  std::optional<AchievementState> state = Find(services->Achievements(), "wasted");
  EXPECT_DOUBLE_EQ(state->progressPercent, 40);
  EXPECT_FALSE(state->unlocked);
  // Clamped to 100, which is also the point that unlocks.
  services->ReportProgress("wasted", 250);
  state = Find(services->Achievements(), "wasted");
  EXPECT_DOUBLE_EQ(state->progressPercent, 100);
  EXPECT_TRUE(state->unlocked);
}

TEST_F(LocalGameServicesTest, LeaderboardKeepsTheBestAsTheBoardRanks) {
  struct Case {
    const char* board;
    std::vector<int64_t> scores;
    int64_t best;
  };
  // "best_lap" keeps its lowest score, 59000, and an undeclared board ranks higher scores first.
  // The row with -5 and -9 shows that the best does not start from 0, and INT64_MAX that the full
  // 64-bit range survives storage.
  const Case cases[] = {
      {"mileage", {10, 50, 20}, 50},          {"best_lap", {61500, 59000, 70000}, 59000},
      {"undeclared", {3, 9, 1}, 9},           {"mileage", {-5, -9}, -5},
      {"mileage", {INT64_MAX, 0}, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    auto services = OpenSignedIn(std::filesystem::path());
    for (int64_t score : c.scores) {
      services->ReportScore(c.board, score);
    }
    std::optional<LeaderboardState> board = Find(services->Leaderboards(), c.board);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->hasScore);
    EXPECT_EQ(board->bestScore, c.best);
  }
}

TEST_F(LocalGameServicesTest, ReportsWhileSignedOutAreDropped) {
  // Not signed in, so the four reports below are made while signed out.
  auto services = Open(std::filesystem::path());
  services->UnlockAchievement("wasted");
  services->IncrementAchievement("bandit", 1);
  services->ReportProgress("wasted", 50);
  services->ReportScore("mileage", 7);
  // Signing in afterwards shows that the reports were dropped and not held back for later.
  services->Authenticate(nullptr);
  world.Step();
  EXPECT_FALSE(Find(services->Achievements(), "wasted")->unlocked);
  EXPECT_DOUBLE_EQ(Find(services->Achievements(), "wasted")->progressPercent, 0);
  EXPECT_EQ(Find(services->Achievements(), "bandit")->steps, 0);
  // Dereferencing without a check works because declared entries are listed even when nothing was
  // reported for them.
  EXPECT_FALSE(Find(services->Leaderboards(), "mileage")->hasScore);
}

TEST_F(LocalGameServicesTest, ListsDeclaredEntriesInOrderThenUndeclaredOnes) {
  auto services = OpenSignedIn(std::filesystem::path());
  services->UnlockAchievement("zz_extra");
  services->ReportScore("zz_board", 3);
  std::vector<AchievementState> achievements = services->Achievements();
  ASSERT_EQ(achievements.size(), 3u);
  EXPECT_EQ(achievements[0].id, "wasted");
  EXPECT_EQ(achievements[0].title, "Wasted");
  EXPECT_EQ(achievements[1].id, "bandit");
  EXPECT_EQ(achievements[2].id, "zz_extra");
  // Without a catalogue entry the id serves as the title.
  EXPECT_EQ(achievements[2].title, "zz_extra");
  EXPECT_TRUE(achievements[2].unlocked);
  std::vector<LeaderboardState> boards = services->Leaderboards();
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_TRUE(boards[1].lowerIsBetter);
  // A declared board appears before it has any score, and hasScore tells that apart from a score
  // of 0.
  EXPECT_FALSE(boards[1].hasScore);
  EXPECT_EQ(boards[2].id, "zz_board");
}

// The steps alternate between two open connections, 10 from each. If one added to a count it had
// remembered instead of the stored one, it would overwrite the other's steps and the total would
// fall short of 20.
TEST_F(LocalGameServicesTest, TwoConnectionsOnOneFileNeverLoseEachOthersSteps) {
  auto a = OpenSignedIn(File());
  auto b = OpenSignedIn(File());
  for (int i = 0; i < 10; ++i) {
    a->IncrementAchievement("undeclared", 1);
    b->IncrementAchievement("undeclared", 1);
  }
  EXPECT_EQ(Find(a->Achievements(), "undeclared")->steps, 20);
}

TEST_F(LocalGameServicesTest, AFileThatIsNotADatabaseIsLoggedLeftAloneAndMemoryServes) {
  const std::string junk = "this is not a database, and it must stay as it is\n";
  {
    // The block closes the stream, so the junk is in the file before the services open it.
    std::ofstream out(File(), std::ios::binary);
    out << junk;
  }
  LogCapture log;
  auto services = OpenSignedIn(File());
  // The services carry on without the file: this session works, but its state is not kept.
  EXPECT_FALSE(services->Database().Persistent());
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, File().string()));
  services->UnlockAchievement("wasted");
  EXPECT_TRUE(Find(services->Achievements(), "wasted")->unlocked);
  std::ifstream in(File(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be unchanged byte for byte, since it may be something the user still needs.
  EXPECT_EQ(content, junk);
}

TEST_F(LocalGameServicesTest, UnreadableStoredValuesReadAsDefaultsWithALogLine) {
  // A normal session comes first, to create the tables and the "bandit" row that the UPDATE below
  // changes.
  OpenSignedIn(File())->IncrementAchievement("bandit", 1);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // SQLite accepts text in a numeric column here, so the file stays a valid database whose
    // values make no sense. The 7 is neither of the usual flag values 0 and 1, and is expected to
    // read as locked.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE services_achievements SET steps = 'lots', unlocked = 7;"
                           "INSERT INTO services_scores(board, best) VALUES('mileage', 'far');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Starts before the services are opened, so warnings from opening and from reading are both
  // caught.
  LogCapture log;
  auto services = OpenSignedIn(File());
  std::optional<AchievementState> bandit = Find(services->Achievements(), "bandit");
  EXPECT_EQ(bandit->steps, 0);
  EXPECT_FALSE(bandit->unlocked);
  EXPECT_FALSE(Find(services->Leaderboards(), "mileage")->hasScore);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "\"bandit\" has an unreadable step count"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "\"mileage\" has an unreadable best score"));
  // A fresh report replaces what could not be read.
  services->ReportScore("mileage", 5);
  EXPECT_EQ(Find(services->Leaderboards(), "mileage")->bestScore, 5);
}

TEST_F(LocalGameServicesTest, IdentifiersWithQuotesAreStoredAsGiven) {
  auto services = OpenSignedIn(File());
  // Pasted into the statement text, the quote would end the literal and the rest would run as SQL.
  const std::string id = "x'); DROP TABLE services_scores; --";
  services->ReportScore(id, 1);
  // This second write and its readback show that the scores table is still there.
  services->ReportScore("mileage", 2);
  std::vector<LeaderboardState> boards = services->Leaderboards();
  ASSERT_TRUE(Find(boards, id));
  EXPECT_EQ(Find(boards, "mileage")->bestScore, 2);
}

TEST_F(LocalGameServicesTest, ThePictureIsThereOnlyWhenLoadedAndSignedIn) {
  auto services = Open(std::filesystem::path());
  // One pixel of four bytes, enough to follow the pointer.
  auto picture = std::make_shared<UserPicture>(UserPicture{1, 1, {255, 0, 0, 255}});
  services->SetLoadedPicture(picture);
  // A loaded picture stays hidden until the user is signed in.
  EXPECT_EQ(services->LocalUserPicture(), nullptr);
  services->Authenticate(nullptr);
  world.Step();
  // The same shared object is handed back, not a copy of it.
  EXPECT_EQ(services->LocalUserPicture(), picture);
  services->SetLoadedPicture(nullptr);
  EXPECT_EQ(services->LocalUserPicture(), nullptr);
}

TEST_F(LocalGameServicesTest, ShowCallsRequestTheScreensOrSayThereIsNone) {
  auto services = Open(std::filesystem::path());
  LogCapture log;
  services->ShowAchievements();
  EXPECT_TRUE(log.Contains(LogLevel::INFO, "no achievements or leaderboards screen"));
  std::vector<ServicesScreenRequest> requests;
  services->onScreenRequested.AddListener(
      [&](const ServicesScreenRequest& r) { requests.push_back(r); });
  services->ShowAchievements();
  services->ShowLeaderboards();
  services->ShowLeaderboard("best_lap");
  // Three and not four: the request made before the listener was added is only logged, not
  // delivered later.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].screen, ServicesScreen::ACHIEVEMENTS);
  EXPECT_EQ(requests[1].screen, ServicesScreen::LEADERBOARDS);
  EXPECT_EQ(requests[2].screen, ServicesScreen::LEADERBOARD);
  // A request for a single board carries the board's id, so the listener knows which one to open.
  EXPECT_EQ(requests[2].board, "best_lap");
}

}  // namespace
}  // namespace engine
