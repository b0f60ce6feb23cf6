/*
 * Checks the conversion between calendar dates and int64 tick counts, and the switch between the
 * system time and a time fixed by the test. Ticks count from 1 January of year 1, ten million to
 * the second. The fixed time is static state in Clock, so it is shared between tests.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class ClockTest : public testing::Test {
 protected:
  // SetNow and Advance outlast the test that calls them; without this reset a fixed time would
  // leak into the next test in the process.
  void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, TicksOfKnownDates) {
  struct Case {
    int year, month, day, hour, minute, second;
    int64_t ticks;
  };
  // Each row is checked in both directions. 29 February 2000 comes 31 + 28 = 59 days after 1
  // January, hence the derived value.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, Clock::TICKS_PER_DAY},
      {1970, 1, 1, 0, 0, 0, 621355968000000000},
      {2000, 1, 1, 0, 0, 0, 630822816000000000},
      {2000, 2, 29, 0, 0, 0, 630822816000000000 + 59 * Clock::TICKS_PER_DAY},
      {2024, 5, 17, 13, 45, 30, 638515503300000000},
      {9999, 12, 31, 23, 59, 59, 3155378975990000000},
  };
  for (const Case& c : cases) {
    int64_t ticks = TicksFromDate(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(ticks, c.ticks) << c.year << "-" << c.month << "-" << c.day;
    UtcDate date = DateFromTicks(c.ticks);
    EXPECT_EQ(date, (UtcDate{c.year, c.month, c.day, c.hour, c.minute, c.second, 0}));
  }
}

TEST_F(ClockTest, LeapYearsFollowTheGregorianRules) {
  auto daysOfFebruary = [](int year) {
    return (TicksFromDate(year, 3, 1) - TicksFromDate(year, 2, 1)) / Clock::TICKS_PER_DAY;
  };
  // 1900 divides by 100 but not by 400, so it has no leap day; 2000 divides by 400 and keeps it.
  EXPECT_EQ(daysOfFebruary(1900), 28);
  EXPECT_EQ(daysOfFebruary(2000), 29);
  EXPECT_EQ(daysOfFebruary(2023), 28);
  EXPECT_EQ(daysOfFebruary(2024), 29);
  EXPECT_EQ(daysOfFebruary(4), 29);
}

TEST_F(ClockTest, ImpossibleDatesLogAndGiveZero) {
  const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {0, 1, 1, 0, 0, 0},
                        {10000, 1, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0},
                        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1}};
  for (const auto& d : bad) {
    // A fresh capture per date keeps the count to that date's own line. Zero is also the valid
    // result for 1 January of year 1, so the log is what marks a failure.
    LogCapture log;
    EXPECT_EQ(TicksFromDate(d[0], d[1], d[2], d[3], d[4], d[5]), 0) << d[0] << "-" << d[1];
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(ClockTest, DateFromTicksKeepsTheFractionOfASecond) {
  // The last tick of 2021: one more carries through every field into 2022.
  int64_t ticks = TicksFromDate(2021, 12, 31, 23, 59, 59) + 9'999'999;
  EXPECT_EQ(DateFromTicks(ticks), (UtcDate{2021, 12, 31, 23, 59, 59, 9'999'999}));
  EXPECT_EQ(DateFromTicks(ticks + 1), (UtcDate{2022, 1, 1, 0, 0, 0, 0}));
  // Negative ticks clamp to the earliest date, with no fraction left over.
  EXPECT_EQ(DateFromTicks(-5), (UtcDate{1, 1, 1, 0, 0, 0, 0}));
}

TEST_F(ClockTest, SetClockFreezesAndAdvances) {
  int64_t start = TicksFromDate(2024, 1, 1, 12, 0, 0);
  Clock::SetNow(start);
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(Clock::NowTicks(), start);
  EXPECT_EQ(Clock::NowTicks(), start);
  Clock::Advance(90 * Clock::TICKS_PER_MINUTE);
  EXPECT_EQ(DateFromTicks(Clock::NowTicks()), (UtcDate{2024, 1, 1, 13, 30, 0, 0}));
}

int64_t SystemTicks() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Clock::UNIX_EPOCH_TICKS +
         std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() * 10;
}

TEST_F(ClockTest, SystemClockIsUtcNow) {
  // Fixing the time first proves that UseSystem clears it, rather than finding it already unset.
  Clock::SetNow(0);
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsSet());
  // Present-day tick counts exceed what a double holds exactly, but the rounding is some tens of
  // ticks against a tolerance of 600 million.
  EXPECT_NEAR(static_cast<double>(Clock::NowTicks()), static_cast<double>(SystemTicks()),
              static_cast<double>(Clock::TICKS_PER_MINUTE));
  EXPECT_GE(DateFromTicks(Clock::NowTicks()).year, 2024);
}

TEST_F(ClockTest, AdvanceOnTheSystemClockStartsFromNow) {
  // With no time set, Advance fixes the clock at the current system time plus the given amount.
  Clock::Advance(Clock::TICKS_PER_DAY);
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_NEAR(static_cast<double>(Clock::NowTicks()),
              static_cast<double>(SystemTicks() + Clock::TICKS_PER_DAY),
              static_cast<double>(Clock::TICKS_PER_MINUTE));
}

}  // namespace
}  // namespace engine
