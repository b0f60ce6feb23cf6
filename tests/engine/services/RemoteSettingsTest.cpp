/*
 * Checks boolean switches that are loaded from a list of JSON files. Fetch starts a read on
 * another thread, and its result is applied, with one onUpdated notice, in a later frame of the
 * HeadlessWorld. A test therefore writes its files, creates the settings, calls Fetch and steps
 * the world before it looks at the new values.
 */
#include "engine/services/RemoteSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Trackable.h"
#include "tests/engine/services/TempDirectory.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class RemoteSettingsTest : public ::testing::Test {
 protected:
  // Replaces the content when the name is used again, which the refetch test relies on.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Steps frames until the fetch lands (the file read runs on another thread).
  void StepUntilFetched(const RemoteSettings& settings) {
    // The sleep gives the reader thread time to finish; without it 500 empty frames could pass
    // before the file is read. The limit ends the wait when nothing arrives.
    for (int i = 0; i < 500 && !settings.Fetched(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion leaves only this helper, so the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(settings.Fetched());
  }

  testing::TempDirectory dir;
  testing::HeadlessWorld world;
};

// Counts notices through an (object, member) listener, as components subscribe.
struct NoticeCounter : Trackable {
  void OnUpdated() { ++count; }
  int count = 0;
};

TEST_F(RemoteSettingsTest, SwitchesReadFalseUntilTheFetchLandsWhichRaisesTheNoticeOnce) {
  auto settings = RemoteSettings::Create({{Write("remote.json", R"({"ads": true})"), false}});
  NoticeCounter notices;
  settings->onUpdated.AddListener(&notices, &NoticeCounter::OnUpdated);
  EXPECT_FALSE(settings->GetBool("ads"));
  settings->Fetch();
  // Whatever the reader thread has done, nothing changes inside the frame that asked.
  EXPECT_FALSE(settings->GetBool("ads"));
  EXPECT_EQ(notices.count, 0);
  StepUntilFetched(*settings);
  EXPECT_TRUE(settings->GetBool("ads"));
  EXPECT_EQ(notices.count, 1);
  world.Step(5);
  EXPECT_EQ(notices.count, 1);
  settings->onUpdated.RemoveListener(&notices, &NoticeCounter::OnUpdated);
  // Drops the pointer right after a Fetch, so the frames below run with a result that may arrive
  // after its owner let go.
  settings->Fetch();
  settings.reset();
  world.Step(3);
  EXPECT_EQ(notices.count, 1);
}

TEST_F(RemoteSettingsTest, TheOverrideFileWinsAndAbsentKeysReadFalse) {
  auto settings = RemoteSettings::Create(
      {{Write("remote.json", R"({"a": true, "b": true, "c": false})"), false},
       {Write("override.json", R"({"b": false, "c": true})"), true}});
  // Later sources win key by key: "b" turns false, "c" turns true, and "a", named only in the
  // first file, stays true.
  settings->Fetch();
  StepUntilFetched(*settings);
  EXPECT_TRUE(settings->GetBool("a"));
  EXPECT_FALSE(settings->GetBool("b"));
  EXPECT_TRUE(settings->GetBool("c"));
  EXPECT_FALSE(settings->GetBool("missing"));
  // The second argument is the answer for a key that no source holds.
  EXPECT_TRUE(settings->GetBool("missing", true));
  EXPECT_FALSE(settings->HasKey("missing"));
}

TEST_F(RemoteSettingsTest, BadFilesAndValuesAreLoggedAndReadAsOff) {
  LogCapture log;
  // The flag beside each path marks the file as optional: a missing one is passed over silently
  // with true and logged with false.
  auto settings = RemoteSettings::Create({{Write("remote.json", R"({"a": 1, "b": true})"), false},
                                          {Write("override.json", "{ torn"), true},
                                          {dir / "absent-optional.json", true},
                                          {dir / "absent-required.json", false}});
  settings->Fetch();
  StepUntilFetched(*settings);
  // The number 1 is not taken for true. Its key is left out altogether, while "b" from the same
  // file is kept.
  EXPECT_FALSE(settings->GetBool("a"));
  EXPECT_FALSE(settings->HasKey("a"));
  EXPECT_TRUE(settings->GetBool("b"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "remote.json: \"a\" is not true or false"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "override.json: not a JSON object"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "absent-required.json: missing"));
  EXPECT_FALSE(log.Contains("absent-optional.json"));
}

TEST_F(RemoteSettingsTest, ARefetchReplacesTheValuesAndRaisesTheNoticeAgain) {
  std::filesystem::path file = Write("remote.json", R"({"a": true})");
  auto settings = RemoteSettings::Create({{file, false}});
  int notices = 0;
  settings->onUpdated.AddListener([&] { ++notices; });
  settings->Fetch();
  StepUntilFetched(*settings);
  Write("remote.json", R"({"b": true})");
  settings->Fetch();
  // Waits for the second notice, since Fetched() was already true after the first fetch.
  for (int i = 0; i < 500 && notices < 2; ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(notices, 2);
  // The new content replaces the old as a whole, so a key missing from it goes back to false.
  EXPECT_FALSE(settings->GetBool("a"));
  EXPECT_TRUE(settings->GetBool("b"));
}

TEST_F(RemoteSettingsTest, TheDefaultSettingsHaveNoSourcesAndReadFalse) {
  // After a reset to null, Current() still hands out a usable object, and the last check shows
  // that it is the same one on each call.
  RemoteSettings::SetCurrent(nullptr);
  std::shared_ptr<RemoteSettings> settings = RemoteSettings::Current();
  settings->Fetch();
  StepUntilFetched(*settings);
  EXPECT_FALSE(settings->GetBool("anything"));
  EXPECT_EQ(RemoteSettings::Current(), settings);
}

}  // namespace
}  // namespace engine
