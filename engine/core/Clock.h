// The UTC wall clock in ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian calendar),
// the unit stored dates are kept in. Tests replace it with a settable clock; until UseSystem is
// called again every read gives the set time.
#pragma once

#include <cstdint>

namespace engine {

// A calendar date and time of day in UTC.
struct UtcDate {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t subsecondTicks = 0;

  bool operator==(const UtcDate&) const = default;
};

class Clock {
 public:
  static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
  static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
  static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
  // Ticks at 1970-01-01 00:00, the start of system time.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  static int64_t NowTicks();

  // Freezes the clock at `ticks`.
  static void SetNow(int64_t ticks);
  // Moves the set clock on; on the system clock, first freezes it at the current time.
  static void Advance(int64_t ticks);
  static void UseSystem();
  static bool IsSet();
};

// Ticks of a date in years 1 to 9999. An impossible date (month 13, February 30, hour 24) logs
// and gives 0.
int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The date of `ticks`; ticks below 0 read as 0.
UtcDate DateFromTicks(int64_t ticks);

}  // namespace engine
