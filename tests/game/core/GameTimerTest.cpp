/*
 * Checks that the first launch date is stored once and that elapsed time is measured from it. The
 * clock and the preference store are global: each test starts with an empty store and a clock
 * fixed at noon on 1 March 2026, and TearDown restores the system clock. Whichever comes first, a
 * GameTimer component or a call to FirstLaunchDate, stores the date.
 */
#include "game/core/GameTimer.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class GameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    engine::Clock::SetNow(engine::TicksFromDate(2026, 3, 1, 12));
  }
  void TearDown() override {
    engine::Clock::UseSystem();
    engine::Prefs::SetCurrent(nullptr);
  }
};

TEST_F(GameTimerTest, NowIsUtcTicksSinceYearOne) {
  EXPECT_EQ(GameTimer::Now(), engine::TicksFromDate(2026, 3, 1, 12));
  engine::Clock::UseSystem();
  // 2020-01-01 is 637,134,336,000,000,000 ticks; the system clock is later than that.
  EXPECT_GT(GameTimer::Now(), 637'134'336'000'000'000);
}

TEST_F(GameTimerTest, TheFirstTimerWritesTheFirstLaunchDateOnce) {
  const int64_t firstRun = GameTimer::Now();
  EXPECT_EQ(GameTimer::PrefsTag(), HashedKey("first_launch_date"));
  {
    engine::testing::HeadlessWorld world;
    world.Create("timer").AddComponent<GameTimer>();
    // The 64-bit date is stored in parts under suffixed keys, so the check looks for one of these
    // and not for the bare tag.
    EXPECT_TRUE(engine::Prefs::Current()->HasKey(GameTimer::PrefsTag() + "_lowBits"));
  }
  EXPECT_EQ(ExtendedPrefs::GetLong(GameTimer::PrefsTag()), firstRun);

  // A day later a second timer starts on the same store. If it wrote the date again, the elapsed
  // time would be 0 instead of one day.
  engine::Clock::Advance(engine::Clock::TICKS_PER_DAY);
  engine::testing::HeadlessWorld laterRun;
  laterRun.Create("timer").AddComponent<GameTimer>();
  EXPECT_EQ(GameTimer::FirstLaunchDate(), firstRun);
  EXPECT_EQ(GameTimer::TimeSinceFirstLaunch(), engine::Clock::TICKS_PER_DAY);
}

TEST_F(GameTimerTest, ReadingTheDateWithoutATimerAlsoStoresIt) {
  EXPECT_EQ(GameTimer::FirstLaunchDate(), GameTimer::Now());
  // Had the first read not stored the date, the second would return the new time, 5 ticks too
  // late.
  engine::Clock::Advance(5);
  EXPECT_EQ(GameTimer::FirstLaunchDate(), GameTimer::Now() - 5);
}

}  // namespace
}  // namespace game
