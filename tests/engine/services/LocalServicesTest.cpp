/*
 * Checks that one install call puts game services, analytics and remote settings in place as the
 * current instances, with their files under the data directory and their declarations read from
 * the content directory. The fixture writes the content files, and the tests step a headless world
 * so that the threaded settings read can land on a frame. The cases cover a plain run, analytics
 * switched off, an override file, and a restart in which services and preferences use one SQLite
 * file.
 */
#include "engine/services/LocalServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/GameServices.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/RemoteSettings.h"
#include "tests/engine/services/TempDirectory.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Installs the local services into a fresh data and content directory; restores the defaults.
class LocalServicesTest : public ::testing::Test {
 protected:
  LocalServicesTest() {
    std::filesystem::create_directories(content);
    std::ofstream(content / LocalServices::CATALOGUE_FILE)
        << R"({"achievements":[{"id":"wasted","title":"Wasted"}]})";
    std::ofstream(content / LocalServices::REMOTE_SETTINGS_FILE) << R"({"ads": true})";
  }
  // The body runs before the members are destroyed, so the current instances are let go while the
  // world, the preferences and the directory still exist.
  ~LocalServicesTest() override {
    GameServices::SetCurrent(nullptr);
    Analytics::SetCurrent(nullptr);
    RemoteSettings::SetCurrent(nullptr);
  }
  // The fixture creates only the content directory, so in cases that do not create the data
  // directory themselves, Install starts without one.
  LocalServicesOptions Options(bool flagOff = false) const {
    return {data / "prefs.sqlite", data, content, flagOff};
  }
  void StepUntilFetched() {
    // Gives up after 500 rounds, about one second of sleeping, without failing by itself; the
    // expectations that follow then show the missing fetch.
    for (int i = 0; i < 500 && !RemoteSettings::Current()->Fetched(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Declared first because both paths below are built from it, and destroyed last, after the world
  // and the preferences.
  testing::TempDirectory dir;
  std::filesystem::path data = dir / "data";
  std::filesystem::path content = dir / "content";
  MemoryPreferenceStore prefs;
  testing::HeadlessWorld world;
};

TEST_F(LocalServicesTest, InstallsServicesAnalyticsAndFetchesRemoteSettings) {
  LocalServices::Install(Options(), prefs);
  // The content file says true, but the value reads false until a stepped frame delivers the
  // fetch.
  EXPECT_FALSE(RemoteSettings::Current()->GetBool("ads"));
  StepUntilFetched();
  EXPECT_TRUE(RemoteSettings::Current()->GetBool("ads"));

  std::shared_ptr<GameServices> services = GameServices::Current();
  services->Authenticate(nullptr);
  world.Step();
  services->UnlockAchievement("wasted");
  ASSERT_EQ(services->Achievements().size(), 1u);
  EXPECT_EQ(services->Achievements()[0].title, "Wasted");
  EXPECT_TRUE(services->Achievements()[0].unlocked);

  auto analytics = std::dynamic_pointer_cast<JsonLinesAnalytics>(Analytics::Current());
  ASSERT_NE(analytics, nullptr);
  analytics->CustomEvent("enter_car_service");
  // The events are read back from the file, so they have to be written out first.
  analytics->Flush();
  std::vector<AnalyticsEventRecord> events =
      JsonLinesAnalytics::ReadEvents(data / LocalServices::ANALYTICS_FILE);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "enter_car_service");

  // The analytics identity is its own, never the id other players are shown.
  std::ifstream in(data / LocalServices::ANALYTICS_FILE);
  std::string line;
  std::getline(in, line);
  // An empty id would be found at position 0, so this also fails if sign-in left no id.
  EXPECT_EQ(line.find(services->LocalUserId()), std::string::npos);
}

TEST_F(LocalServicesTest, TheFlagOrTheSettingTurnsAnalyticsOff) {
  struct Case {
    bool flagOff;
    std::optional<int> setting;
    bool allowed;
  };
  // Analytics needs both switches: a missing setting counts as on, 0 turns it off, and the flag
  // wins even over a setting of 1.
  const Case cases[] = {
      {false, std::nullopt, true}, {false, 1, true}, {false, 0, false},
      {true, std::nullopt, false}, {true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "flag off " << c.flagOff << " setting " << c.setting.value_or(-1));
    MemoryPreferenceStore settings;
    // With no value the key is left unset, so the first case tests a store that has never held the
    // setting.
    if (c.setting) {
      settings.SetInt(Analytics::ENABLED_SETTING_KEY, *c.setting);
    }
    EXPECT_EQ(LocalServices::AnalyticsAllowed(settings, c.flagOff), c.allowed);
  }
  LocalServices::Install(Options(true), prefs);
  Analytics::Current()->CustomEvent("hidden");
  // A JsonLinesAnalytics is installed even when analytics is off, so callers can send events
  // without checking; the event leaves no file even after a flush.
  std::dynamic_pointer_cast<JsonLinesAnalytics>(Analytics::Current())->Flush();
  EXPECT_FALSE(std::filesystem::exists(data / LocalServices::ANALYTICS_FILE));
}

TEST_F(LocalServicesTest, TheOverrideInTheDataDirectoryWinsOverTheContent) {
  std::filesystem::create_directories(data);
  std::ofstream(data / LocalServices::REMOTE_OVERRIDE_FILE) << R"({"ads": false, "x": true})";
  LocalServices::Install(Options(), prefs);
  StepUntilFetched();
  EXPECT_FALSE(RemoteSettings::Current()->GetBool("ads"));
  EXPECT_TRUE(RemoteSettings::Current()->GetBool("x"));
}

TEST_F(LocalServicesTest, ServicesAndPreferencesShareTheFileOnAFirstRunAndAfterARestart) {
  std::filesystem::path file = data / "prefs.sqlite";
  LogCapture log;
  LocalServices::Install(Options(), prefs);
  GameServices::Current()->Authenticate(nullptr);
  world.Step();
  std::string id = GameServices::Current()->LocalUserId();
  GameServices::Current()->ReportScore("mileage", 42);
  {
    // Opens the same file a second time while the installed services are still current, as on a
    // first run where both sides start from nothing.
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("money", 500);
  }
  GameServices::SetCurrent(nullptr);
  {
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("money"), 500);
    LocalServices::Install(Options(), *store);
    // Clearing the preferences must leave the services' data alone: the id and the score of 42 are
    // still expected below. The store then closes at the end of the block while the services stay
    // installed.
    store->DeleteAll();
  }
  GameServices::Current()->Authenticate(nullptr);
  world.Step();
  EXPECT_EQ(GameServices::Current()->LocalUserId(), id);
  // The catalogue in the content directory declares no leaderboards, so this entry exists only
  // because a score was reported before the restart.
  EXPECT_EQ(GameServices::Current()->Leaderboards().at(0).bestScore, 42);
  EXPECT_FALSE(log.Contains("corrupt"));
  EXPECT_FALSE(log.Contains("not a preference store"));
}

}  // namespace
}  // namespace engine
